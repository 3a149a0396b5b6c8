#include "ui/transactions/framework/FrameUtils.h"

#include <algorithm>

#include <QDateTimeEdit>
#include <QRadioButton>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "foundation/utils/MoneyFormat.h"
#include "platform/Checked.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/styles/KelmaScheme.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr TText MinStepMismatchM{"MinStepMismatchM",
                                 "Enter an order with the price, not a multiple of min. price step?"};
constexpr TText MinStepMismatchT{"MinStepMismatchT",
                                 "The value must be a multiple of the minimum price change step: %s"};

constexpr int DefaultEditLength = 18;

bool IsPriceScale(int decimals) {
  return decimals >= 0 && decimals <= 15;
}

/// In units of the last of that many decimals.
std::int64_t Scaled(TFixed value, int decimals) {
  return RoundToInt(value.Value, value.Scale - decimals, rmHalfEven);
}

std::int64_t Scaled(double value, int decimals) {
  return Scaled(ToFixed(value), decimals);
}

std::optional<TDateTime> TryToDateTime(const Variant& value) {
  try {
    return VarAssigned(value) ? std::optional(value.ToDateTime()) : std::nullopt;
  } catch (const Exception&) {
    return std::nullopt;
  }
}

}  // namespace

void InitNumberEdit(TKelmaNumberEdit* edit, const Variant& value, bool clearIfZero) {
  if (!VarAssigned(value) || (clearIfZero && VarToStr(value) == "0")) {
    edit->Clear();
  } else if (VarIsFixed(value)) {
    edit->SetAsFixed(value.ToFixed());
  } else if (value.Type() == varSingle || value.Type() == varDouble) {
    edit->SetAsDouble(value.ToDouble());
  } else {
    edit->SetText(VarToStr(value));
    // A number that couldn't have been typed, as a damaged row may hold, shows as the nearest that the edit takes.
    if (edit->Valid() && !edit->Typable()) edit->SetAsValue(edit->AsValue());
  }
}

void InitTimeEdit(QDateTimeEdit* edit, const Variant& value, TDateTime defaultTime) {
  const QTime before = edit->time();
  if (const auto time = TryToDateTime(value); time || defaultTime >= 0) {
    edit->setTime(ToQTime(time.value_or(defaultTime)));
  }
  if (edit->time() != before) return;
  Q_EMIT edit->dateTimeChanged(edit->dateTime());
  Q_EMIT edit->timeChanged(before);
}

void NormalizePrice(TKelmaNumberEdit* edit, bool round, bool up) {
  const int precision = edit->Precision();
  if (!edit->Valid() || !IsPriceScale(precision)) return;
  const std::int64_t value = Scaled(edit->AsFixed(), precision);
  const std::int64_t step = std::abs(Scaled(edit->Increment(), precision));
  if (step == 0 || value % step == 0) return;
  if (!round) return edit->Clear();
  edit->SetAsFixed({CheckedMul(DivideAndRound(value, step, up ? rmUp : rmDown), step), precision});
}

bool IsPriceMinStepMultiple(QWidget* form, TKelmaNumberEdit* edit, const TVynRecord* secRow, bool official) {
  if (!secRow || !edit->Valid()) return true;
  const TSecuritiesTable& securities = *TUlmarManager::Instance()->Market()->SecuritiesTable;
  const int decimals = securities.Decimals(secRow);
  if (!IsPriceScale(decimals)) return true;
  const double minStep = securities.MinStep(secRow, official);
  const std::int64_t step = Scaled(minStep, decimals);
  const std::int64_t offset = CheckedSub(Scaled(edit->AsFixed(), decimals), Scaled(edit->IncrementBase(), decimals));
  if (step == 0 || CheckedMod(offset, step) == 0) return true;

  const TMessageOptions options{.contentText = MinStepMismatchT(FormatDouble(minStep, decimals)), .activeButton = mrNo};
  if (MessageDlg(form, MinStepMismatchM(), mtWarning, {mrYes, mrNo}, options) == mrYes) return true;
  edit->setFocus();
  return false;
}

void SetPriceMaxLength(TKelmaNumberEdit* edit) {
  if (edit->MaxLength() != DefaultEditLength) return;
  const TKelmaIface* market = TUlmarManager::Instance()->Market();
  edit->SetMaxLength(market && market->Options.Has(kmoBigPrice) ? 16 : 9);
}

QString CurrencyAfterAmount(const TVynRecord& secRow, const QString& column) {
  if (!secRow.Table()->Columns().Find(column)) return {};
  const bool english = Translator().Language().compare("English", Qt::CaseInsensitive) == 0;
  return english ? VarToStr(secRow.Lookup(column)) : secRow.AsString(column);
}

void SetupRadioGroup(QWidget* group, const QString& choices, const TVynParam* param, int defaultIndex) {
  int index = -1;
  if (const QString value = param ? VarToStr(param->Value()) : QString(); !value.isEmpty()) {
    if (std::ssize(RadioButtons(group)) != choices.size() - 1) {
      throw EInvalidOperation(Format("Choice number mismatch for groupbox control %s", group->objectName()));
    }
    index = static_cast<int>(choices.indexOf(value.front(), 1)) - 1;
  }
  TdlgBase::SetRadioGroupItemIndex(group, index < 0 ? defaultIndex : index);
}

QChar CheckedChoice(const QWidget* group, const QString& choices) {
  return choices.at(CheckedRadioButton(group) + 1);
}

int CheckedRadioButton(const QWidget* group) {
  return GetItemIndex(group);
}

int FirstEnabledRadioButton(const QWidget* group) {
  const auto buttons = RadioButtons(group);
  const auto found = std::ranges::find_if(buttons, OwnEnabled);
  return found == buttons.end() ? 0 : static_cast<int>(found - buttons.begin());
}

QColor EntryColor(QChar direction, const QColor& fallback) {
  return HasShellServices() ? ShellServices().GetEntryColor(direction, fallback) : fallback;
}

QColor InfoFontColor() {
  const TKelmaColors* info = HasShellServices() ? ShellServices().EntryScheme().Styles().Items().Find("Info") : nullptr;
  return info && info->HasForeColor() ? QColor(info->ForeColor()) : QColor(0xA9, 0xA9, 0xA9);
}

}  // namespace salvent
