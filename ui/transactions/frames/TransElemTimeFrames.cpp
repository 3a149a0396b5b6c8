#include "ui/transactions/frames/TransElemTimeFrames.h"

#include <algorithm>

#include <QCalendarWidget>
#include <QLocale>
#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "foundation/utils/Dates.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr int ReferenceLength = 20;
constexpr std::int64_t ActivationMethod = 0x4000000;
constexpr int SecondsPerHour = 3600;

}  // namespace

TfrmTransElemTime::TfrmTransElemTime(QWidget* owner) : TfrmBaseTransElem(owner) {
  dtTime->setDisplayFormat("HH:mm:ss");
  dtTime->setEnabled(false);
  fTimeLabel->hide();
  SetLayout(Field(Check, Width(dtTime, 8)));
  WhenClicked(Check, &TfrmTransElemTime::CheckClick);
}

Variant TfrmTransElemTime::GetValue() const {
  return Variant::Date(WithoutMilliseconds(TimeOf(ToDateTime(dtTime->time()))));
}

void TfrmTransElemTime::SetValue(const Variant& value) {
  dtTime->setTime(ToQTime(WithoutMilliseconds(value.ToDouble())));
}

void TfrmTransElemTime::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  const bool label = TimeLabelStyle == tlsLabel;
  Check->setVisible(!label);
  fTimeLabel->setText(Check->text());
  if (label) {
    SetLayout(Field(fTimeLabel, Width(dtTime, 8)));
    fTimeLabel->show();
  }
  dtTime->setDate(QDate::currentDate());
}

void TfrmTransElemTime::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  const TVynParam* param = ParamName.isEmpty() ? nullptr : params.Find(ParamName);
  const bool given = param && VarAssigned(param->Value());
  if (given) {
    SetValue(param->Value());
  } else {
    dtTime->setTime(QTime(0, 0));
  }
  if (!Check->isHidden()) {
    {
      const QScopedValueRollback initializing(fInitializing, true);
      Check->setChecked(given);
    }
    dtTime->setEnabled(Check->isChecked());
  } else {
    dtTime->setEnabled(true);
  }
}

void TfrmTransElemTime::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  const bool given = Check->isHidden() ? dtTime->time() != QTime(0, 0) : Check->isChecked();
  if (given && !ParamName.isEmpty()) params.Put(ParamName, GetValue());
}

void TfrmTransElemTime::CheckClick() {
  if (!fInitializing) {
    const TDateTime engineTime = Dialog()->Manager()->SystemDateTime();
    if (Check->isChecked() && SystemTimeByDefault) {
      dtTime->setTime(ToQTime(RoundTimeToMinutes(engineTime != 0 ? engineTime : Now())));
    } else {
      dtTime->setTime(QTime(0, 0));
    }
  }
  dtTime->setEnabled(Check->isChecked());
}

TfrmTransElemNumeric::TfrmTransElemNumeric(QWidget* owner) : TfrmBaseTransElem(owner) {
  Numeric->SetMaxLength(16);
  SetLayout(Field(Description, Width(Numeric, 20)));
  WhenChanged({Numeric}, [this] { ReportChange(Numeric); });
}

void TfrmTransElemNumeric::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  Numeric->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemNumeric::SettingsChanged() {
  TfrmBaseTransElem::SettingsChanged();
  Numeric->SetThousands(Settings().Profile().ThousandSeparators);
}

void TfrmTransElemNumeric::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  InitNumberEdit(Numeric, params.Get(ValueParamName), LoadZeroAsNull);
}

void TfrmTransElemNumeric::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (ValueParamName.isEmpty()) return;
  if (!Numeric->Valid() || (SaveZeroAsNull && Numeric->IsZero())) {
    if (SaveNullAsZero) params.Put(ValueParamName, 0).SetVisible(false);
    return;
  }
  switch (Numeric->Format()) {
    case nefInteger: params.Put(ValueParamName, Variant(Numeric->AsInteger())); break;
    case nefFixed: params.Put(ValueParamName, Numeric->AsFixed()); break;
    case nefFloat: params.Put(ValueParamName, Numeric->AsDouble()); break;
  }
}

bool TfrmTransElemNumeric::InputAccepted() const {
  if (!TfrmBaseTransElem::InputAccepted()) return false;
  if (RequireValue == rvAny || !OwnEnabled(Numeric) || !OwnVisible(Numeric)) return true;
  return Numeric->Valid() && (RequireValue == rvNotNull || !Numeric->IsZero());
}

TfrmTransElemActivationTime::TfrmTransElemActivationTime(QWidget* owner) : TfrmTransElemTime(owner) {
  Check->setText("Activate at");
  ParamName = "ACTIVATIONTIME";
  SystemTimeByDefault = true;
}

void TfrmTransElemActivationTime::UpdateEnabledState() {
  TfrmTransElemTime::UpdateEnabledState();
  TdlgBaseTE* dialog = Dialog();
  const bool enabled =
      FrameEnabled() && dialog->Mode() != dmAmend && (dialog->CurrentOrderMethods() & ActivationMethod) != 0;
  SetEnabled(enabled);
  if (!enabled) Check->setChecked(false);
  if (!dialog->Executing()) dtTime->setEnabled(enabled && Check->isChecked());
}

void TfrmTransElemActivationTime::InitializeControls() {
  TfrmTransElemTime::InitializeControls();
  UpdateEnabledState();
}

void TfrmTransElemActivationTime::BoardChanged(TVynRecord* boardRow) {
  TfrmTransElemTime::BoardChanged(boardRow);
  UpdateEnabledState();
}

TfrmTransElemLifeTime::TfrmTransElemLifeTime(QWidget* owner) : TfrmTransElemTime(owner) {
  Check->setText("Lifetime");
  ParamName = "LIFETIME";
  TimeLabelStyle = tlsLabel;
}

Variant TfrmTransElemLifeTime::GetValue() const {
  const QTime time = dtTime->time();
  return time.hour() * SecondsPerHour + time.minute() * 60 + time.second();
}

void TfrmTransElemLifeTime::SetValue(const Variant& value) {
  // A day or more is no time of day: the box shows the longest that it holds, and a negative value none, rather than
  // wrap round to another.
  const std::int64_t seconds = std::clamp<std::int64_t>(value.ToInt64(), 0, SecsPerDay - 1);
  dtTime->setTime(QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

TfrmTransElemDate::TfrmTransElemDate(QWidget* owner) : TfrmBaseTransElem(owner) {
  dtDate->setEnabled(false);
  // The box writes the date as the tables do, and its calendar names months and days in the program's language.
  const TFormatSettings& settings = FormatSettings();
  dtDate->setDisplayFormat(settings.QtShortDateFormat());
  dtDate->setCalendarPopup(true);
  QCalendarWidget* calendar = dtDate->calendarWidget();
  calendar->setLocale(QLocale(settings.WordsLocaleName));
  calendar->setFirstDayOfWeek(QLocale::system().firstDayOfWeek());
  fDateLabel->hide();
  SetLayout(Field(Check, Width(dtDate, 10)));
  WhenClicked(Check, [this] { dtDate->setEnabled(Check->isChecked()); });
}

Variant TfrmTransElemDate::GetValue() const {
  return Variant::Date(ToDateTime(dtDate->date()));
}

void TfrmTransElemDate::SetValue(const Variant& value) {
  dtDate->setDate(ToQDate(value.ToDouble()));
}

void TfrmTransElemDate::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  const bool label = DateLabelStyle == dlsLabel;
  Check->setVisible(!label);
  fDateLabel->setText(Check->text());
  if (label) {
    SetLayout(Field(fDateLabel, Width(dtDate, 10)));
    fDateLabel->show();
  }
  dtDate->setDate(QDate::currentDate());
}

void TfrmTransElemDate::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  if (isHidden()) return;
  TDateTime now = Dialog()->Manager()->SystemDateTime();
  if (now == 0) now = Today();
  const TVynParam* param = ParamName.isEmpty() ? nullptr : params.Find(ParamName);
  const bool missing = !param || !VarAssigned(param->Value());
  SetValue(missing ? Variant::Date(now) : param->Value());
  if (!Check->isHidden()) {
    Check->setChecked(!missing);
    dtDate->setEnabled(Check->isChecked());
  } else {
    dtDate->setEnabled(true);
  }
}

void TfrmTransElemDate::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (!ParamName.isEmpty() && (Check->isHidden() || Check->isChecked())) params.Put(ParamName, GetValue());
}

TfrmTransElemBrokerRef::TfrmTransElemBrokerRef(QWidget* owner) : TfrmBaseTransElem(owner) {
  TTextLimit::Set(edRef, ReferenceLength);
  SetLayout(Field(BrokerRef, Width(edRef, 20)));
}

void TfrmTransElemBrokerRef::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  edRef->setText(VarToStr(params.Get("BROKERREF")));
}

void TfrmTransElemBrokerRef::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  if (const QString reference = TTextLimit::Value(edRef->text()); !reference.isEmpty())
    params.Add("BROKERREF", reference);
}

TfrmTransElemCurrency::TfrmTransElemCurrency(QWidget* owner) : TfrmBaseTransElem(owner) {
  lcCurrency->SetStyle(lcsDropDownList);
  lcCurrency->SetSortable(true);
  lcCurrency->SetColumnsHeader(false);
  lcCurrency->SetKeyField("ID");
  lcCurrency->SetListFields("ID;DESCRIPTION");
  SetLayout(Field(Currency, Width(lcCurrency, 20)));
}

void TfrmTransElemCurrency::InitializeControls() {
  TfrmBaseTransElem::InitializeControls();
  lcCurrency->SetListSource(NeedTable(*Dialog()->Store(), "ENUM_CURRCODE")->Select({}, {}, {}, true));
  SetEnabled(Dialog()->Mode() != dmAccept);
}

void TfrmTransElemCurrency::FinalizeControls() {
  TfrmBaseTransElem::FinalizeControls();
  FreeVynLookup(lcCurrency);
}

void TfrmTransElemCurrency::DisplayParams(TVynParams& params) {
  TfrmBaseTransElem::DisplayParams(params);
  if (const TVynParam* currency = params.Find("CURRCODE")) lcCurrency->SetKeyValue(currency->Value());
}

void TfrmTransElemCurrency::GatherParams(TVynParams& params) {
  TfrmBaseTransElem::GatherParams(params);
  params.Add("CURRCODE", lcCurrency->KeyValue());
}

bool TfrmTransElemCurrency::InputAccepted() const {
  return TfrmBaseTransElem::InputAccepted() && !VarToStr(lcCurrency->KeyValue()).isEmpty();
}

}  // namespace salvent
