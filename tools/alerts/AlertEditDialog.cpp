#include "tools/alerts/AlertEditDialog.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "tools/alerts/AlertMonitor.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText WarningCaption{"AlertEdit", "WarningCaption", "Specify valid parameters"};
constexpr TText BetweenWarning{"AlertEdit", "BetweenWarning",
                               "For \"between\" condition second value should be greater than the first one."};
constexpr TText BadTimeWarning{"AlertEdit", "BadTimeWarning",
                               "End time of condition checking interval should be greater then begin time."};
constexpr TText EditCaption{"Alerts", "EditCaption", "Edit Alert"};

constexpr int MaxNameLength = 32;

bool NeedsNoValue(TVynRelation relation) {
  return relation == prEN || relation == prNN;
}

/// The session's view of the instruments when the dialog watches its table: their decimals and price steps.
const TSecuritiesTable* SessionSecurities(const TVynTable* securities) {
  const TUlmarManager* manager = TUlmarManager::Instance();
  const TKelmaIface* market = manager ? manager->Market() : nullptr;
  const TSecuritiesTable* table = market ? market->SecuritiesTable.get() : nullptr;
  return table && securities && table->Table() == securities ? table : nullptr;
}

}  // namespace

TdlgAlertEdit::TdlgAlertEdit(QObject* owner) : TdlgBaseOkCancel(owner) {
  SetCaption("Setup Alert");
  SetButtonResult(Ok, mrNone);
  cbSecurity->setMinimumContentsLength(14);
  cbField->setMinimumContentsLength(24);
  cbFireMode->addItems({"every time", "only once"});
  TTextLimit::Set(edName, MaxNameLength);
  for (QTimeEdit* edit : {edStartTime, edStopTime}) edit->setDisplayFormat("HH:mm:ss");
  valValue->setCursor(Qt::PointingHandCursor);
  valValue->setFlat(true);
  valValue->setFocusPolicy(Qt::NoFocus);
  valValue->setStyleSheet("color: #0066CC; text-align: left");
  valValue->setToolTip("Click to copy the current value");
  // Room for the value of any parameter from the start, written with the language's marks, so that the dialog keeps
  // its size as the value shows.
  KeepRoomFor(valValue, {FixedToStr(TFixed(-8'888'888'888'888'888, 6), FormatSettings(), true, 6)});
  for (TKelmaNumberEdit* edit : {edValue, edLimit}) {
    edit->SetFormat(nefFloat);
    edit->SetOptions({neoNegativeAllowed});
  }
  for (const TVynRelation relation : AlertRelations())
    Relation->addItem(QString("%1 (%2)").arg(OperatorText(relation), RelationName(relation)),
                      static_cast<int>(relation));

  const TLayoutItem values =
      salvent::Row{Width(edValue, 12), LimitLabel, Width(edLimit, 12), Space(), Current, valValue, Stretch()};
  SetContent(Column{
      Field(Board, salvent::Row{cbBoard, Security, Grow(cbSecurity)}),
      Inside(Condition, Column{Field(Parameter, cbField), Field(Becomes, Relation), Field(ValueLabel, values)}),
      Inside(Notification, Column{Field(FireMode, salvent::Row{cbFireMode, Stretch()}), Field(nullptr, Urgency)}),
      Field(Enabler, salvent::Row{StartLabel, edStartTime, StopLabel, edStopTime, Stretch()}),
      Field(Alert, Grow(edName)),
  });

  On(cbBoard, &QComboBox::currentIndexChanged, [this] { FillSecurities(); });
  for (QComboBox* instrument : {cbBoard, cbSecurity}) On(instrument, &QComboBox::activated, [this] { fPicked = true; });
  On(cbSecurity, &QComboBox::currentIndexChanged, [this] { UpdateValueFormat(); });
  On(cbField, &QComboBox::currentIndexChanged, [this] { UpdateValueFormat(); });
  On(Relation, &QComboBox::activated, [this] { RelationChanged(true); });
  On(Relation, &QComboBox::currentIndexChanged, [this] { RelationChanged(false); });
  On(Ok, &QPushButton::clicked, [this] { OkClick(); });
  On(valValue, &QPushButton::clicked, [this] { CopyCurrentValue(); });
}

bool TdlgAlertEdit::Execute(TAlertMonitor& monitor, const TAlertSetup& setup) {
  const auto dialog = CreateOwned<TdlgAlertEdit>(MainForm());
  dialog->Setup(monitor, setup);
  const TModalResult result = dialog->ShowModal();
  return result == mrOk || result == mrYes;
}

void TdlgAlertEdit::Setup(TAlertMonitor& monitor, const TAlertSetup& setup) {
  fMonitor = &monitor;
  fSetup = setup;
  fSecuritiesLink.OnHandle = [this](TVynView*, const TVynEvent& event) {
    if (event.Reason != evRecordUpdate && event.Reason != evRecordSignal) fSecuritiesMoved = true;
  };
  TVynTable* securities = monitor.Securities();
  fSecuritiesLink.SetView(securities ? securities->GetDefaultView() : nullptr);
  FillFields();
  edStartTime->setTime(QTime(0, 0, 0));
  edStopTime->setTime(QTime(23, 59, 59));
  Enabler->setChecked(true);
  cbFireMode->setCurrentIndex(0);
  Relation->setCurrentIndex(0);
  edName->setText(setup.Name);
  fWantedBoard = setup.SecBoard;
  fWantedCode = setup.SecCode;
  TakeInSecurities();
  const TVynTable* alerts = monitor.Alerts();
  if (const TVynRecord* alert = alerts && setup.AlertID ? alerts->Records().FindRowID(*setup.AlertID) : nullptr) {
    SetCaption(EditCaption());
    Load(*alert);
  }
  RelationChanged(false);
}

void TdlgAlertEdit::FillBoards() {
  cbBoard->clear();
  const TVynTable* securities = fMonitor ? fMonitor->Securities() : nullptr;
  if (!securities) return;
  std::set<QString> boards;
  for (const TVynRecord* row : securities->Records()) boards.insert(row->AsString("SECBOARD").trimmed());
  for (const QString& board : boards) cbBoard->addItem(board);
}

void TdlgAlertEdit::TakeInSecurities() {
  fSecuritiesMoved = false;
  const QString board = fPicked ? cbBoard->currentText() : fWantedBoard;
  const QString code = fPicked ? cbSecurity->currentText() : fWantedCode;
  {
    const QSignalBlocker quiet(cbBoard);
    FillBoards();
    cbBoard->setCurrentIndex(std::max(0, cbBoard->findText(board)));
  }
  FillSecurities();
  cbSecurity->setCurrentIndex(cbSecurity->findText(code));
}

void TdlgAlertEdit::FillSecurities() {
  const QString kept = cbSecurity->currentText();
  const QSignalBlocker blocker(cbSecurity);
  cbSecurity->clear();
  const TVynTable* securities = fMonitor ? fMonitor->Securities() : nullptr;
  if (!securities) return;
  std::set<QString> codes;
  for (const TVynRecord* row : securities->Records()) {
    if (row->AsString("SECBOARD").trimmed() == cbBoard->currentText()) codes.insert(row->AsString("SECCODE").trimmed());
  }
  for (const QString& code : codes) cbSecurity->addItem(code);
  cbSecurity->setCurrentIndex(cbSecurity->findText(kept));
  UpdateValueFormat();
}

void TdlgAlertEdit::FillFields() {
  cbField->clear();
  const TVynTable* securities = fMonitor ? fMonitor->Securities() : nullptr;
  if (!securities) return;
  const TVynColumnList& columns = securities->Columns();
  for (int index = 0; index < columns.Count(); ++index) {
    const TVynColumn* column = columns[index];
    if (IsAlertField(column)) cbField->addItem(column->DisplayLabel(), column->Name());
  }
  cbField->setCurrentIndex(-1);
}

TVynRecord* TdlgAlertEdit::CurrentSecurity() const {
  const TVynTable* securities = fMonitor ? fMonitor->Securities() : nullptr;
  if (!securities || cbSecurity->currentIndex() < 0) return nullptr;
  return securities->Records().Find({cbBoard->currentText(), cbSecurity->currentText()});
}

const TVynColumn* TdlgAlertEdit::SelectedColumn() const {
  const TVynTable* securities = fMonitor ? fMonitor->Securities() : nullptr;
  if (!securities || cbField->currentIndex() < 0) return nullptr;
  return securities->Columns().Find(cbField->currentData().toString());
}

TVynRelation TdlgAlertEdit::SelectedRelation() const {
  return Relation->currentIndex() < 0 ? prEQ : static_cast<TVynRelation>(Relation->currentData().toInt());
}

void TdlgAlertEdit::RelationChanged(bool byUser) {
  const TVynRelation relation = SelectedRelation();
  const bool valued = !NeedsNoValue(relation);
  for (QWidget* control : std::initializer_list<QWidget*>{ValueLabel, edValue, Current, valValue})
    control->setEnabled(valued);
  LimitLabel->setEnabled(relation == prBW);
  edLimit->setEnabled(relation == prBW);
  if (!valued) {
    edValue->Clear();
    edLimit->Clear();
  } else if (byUser) {
    edValue->setFocus();
  }
  UpdateActions();
}

void TdlgAlertEdit::UpdateValueFormat() {
  if (const TVynColumn* column = SelectedColumn()) {
    const TVynRecord* security = CurrentSecurity();
    const TSecuritiesTable* securities = SessionSecurities(fMonitor->Securities());
    const QString kept = edValue->Text();
    // A column without a length takes numbers of any length.
    edValue->SetMaxLength(column->Length() > 0 ? column->Length() : TNumberRules::MostDigits);
    if (VynIntegerTypes.Has(column->DataType())) {
      edValue->SetFormat(nefInteger);
    } else {
      edValue->SetFormat(nefFixed);
      if (column->Decimals() < 0 && security) {
        const int decimals = std::max(securities ? securities->Decimals(security) : security->Decimals(), 0);
        edValue->SetPrecision(decimals);
        edValue->SetIncrement(securities ? securities->MinStep(security, true) : std::pow(10.0, -decimals));
      } else {
        edValue->SetPrecision(column->Decimals());
        edValue->SetIncrement(1);
      }
    }
    // What the user typed stays as typed, refused where the parameter takes no such number.
    edValue->SetTypedText(kept);
    const QString limit = edLimit->Text();
    edLimit->SetFormat(edValue->Format());
    edLimit->SetPrecision(edValue->Precision());
    edLimit->SetIncrement(edValue->Increment());
    edLimit->SetMaxLength(edValue->MaxLength());
    edLimit->SetTypedText(limit);
  }
  UpdateValueDisplay();
}

void TdlgAlertEdit::UpdateValueDisplay() {
  const TVynColumn* column = SelectedColumn();
  const TVynRecord* security = CurrentSecurity();
  const TVynColumn* own = column && security ? security->Table()->Columns().Find(column->Name()) : nullptr;
  valValue->setText(own ? security->Format(own) : QString());
  valValue->setCursor(valValue->text().isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void TdlgAlertEdit::CopyCurrentValue() {
  if (!edValue->isEnabled() || valValue->text().isEmpty()) return;
  const TVynColumn* column = SelectedColumn();
  const TVynRecord* security = CurrentSecurity();
  if (!column || !security) return;
  TKelmaNumberEdit* target = edLimit->hasFocus() && edLimit->isEnabled() ? edLimit : edValue;
  if (security->GetIsNullC(column)) {
    target->Clear();
  } else {
    // With the decimals that the value is shown with: the column's own, or the security's for a price.
    const int decimals = column->Decimals() >= 0 ? column->Decimals() : security->Decimals();
    target->SetAsFixed(FixedRoundTo(security->AsFixed(column), decimals, rmHalfEven));
  }
  UpdateActions();
}

void TdlgAlertEdit::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  if (fSecuritiesMoved) TakeInSecurities();
  const TVynRelation relation = SelectedRelation();
  bool accepted = CurrentSecurity() && SelectedColumn() && Relation->currentIndex() >= 0;
  if (accepted && !NeedsNoValue(relation)) accepted = edValue->Valid();
  if (accepted && relation == prBW) accepted = edLimit->Valid();
  Ok->setEnabled(accepted && !FindRefusedBox(this));
}

bool TdlgAlertEdit::KeyDown(const TKeyStroke& stroke) {
  // A box that the relation doesn't use is disabled, and is not asked for.
  return EnterGoesToRefusal(this, stroke) || EnterGoesToEmptyBox(this, stroke, edValue) ||
         EnterGoesToEmptyBox(this, stroke, edLimit) || TdlgBaseOkCancel::KeyDown(stroke);
}

void TdlgAlertEdit::DoShow() {
  TdlgBaseOkCancel::DoShow();
  UpdateActions();
}

void TdlgAlertEdit::Load(const TVynRecord& alert) {
  fWantedBoard = alert.AsString("SECBOARD").trimmed();
  fWantedCode = alert.AsString("SECCODE").trimmed();
  TakeInSecurities();
  cbField->setCurrentIndex(cbField->findData(alert.AsString("FIELD").trimmed()));
  const int relation = Relation->findData(static_cast<int>(Str2Rel(alert.AsString("RELATION").trimmed())));
  Relation->setCurrentIndex(std::max(0, relation));
  InitNumberEdit(edValue, alert.GetDataN("VALUE"));
  InitNumberEdit(edLimit, alert.GetDataN("LIMIT"));
  Enabler->setChecked(alert.AsChar("ENABLED") == u'Y');
  cbFireMode->setCurrentIndex(alert.AsChar("FIREMODE") == u'1' ? 1 : 0);
  Urgency->setChecked(alert.AsChar("URGENCY") == u'U');
  if (!alert.GetIsNullN("STARTTIME")) edStartTime->setTime(ToQTime(alert.AsTime("STARTTIME")));
  if (!alert.GetIsNullN("STOPTIME")) edStopTime->setTime(ToQTime(alert.AsTime("STOPTIME")));
  edName->setText(alert.AsString("NAME").trimmed());
}

void TdlgAlertEdit::OkClick() {
  UpdateActions();
  if (!Ok->isEnabled() || !fMonitor || !fMonitor->Alerts()) return;
  if (SelectedRelation() == prBW && !(edValue->AsFixed() < edLimit->AsFixed())) {
    edLimit->setFocus();
    MessageDlg(this, WarningCaption(), mtWarning, {mrClose}, {.contentText = BetweenWarning()});
    return;
  }
  if (!(edStartTime->time() < edStopTime->time())) {
    edStopTime->setFocus();
    MessageDlg(this, WarningCaption(), mtWarning, {mrClose}, {.contentText = BadTimeWarning()});
    return;
  }
  TVynTable& alerts = *fMonitor->Alerts();
  // The checks went on while the dialog was open: an alert that fires only once may be gone, and comes back.
  TVynRecord* row = fSetup.AlertID ? alerts.Records().FindRowID(*fSetup.AlertID) : nullptr;
  if (row) {
    row->SetRowFlags(row->RowFlags() - TVynRecordFlag::rfHighlight);
    row->Modify([&] { Save(*row); });
  } else {
    std::unique_ptr<TVynRecord> fresh = alerts.NewRow();
    Save(*fresh);
    if (TVynRecord* added = alerts.Records().Add(std::move(fresh))) fSetup.AlertID = added->RowID();
  }
  SetModalResult(mrOk);
}

void TdlgAlertEdit::Save(TVynRecord& row) const {
  const TVynRelation relation = SelectedRelation();
  // The values are kept without the trailing zeros that their edits show, so that the alert reads "greater 100".
  row.SetDataN("NAME", edName->text().trimmed());
  row.SetDataN("SECBOARD", cbBoard->currentText());
  row.SetDataN("SECCODE", cbSecurity->currentText());
  row.SetDataN("ENABLED", QString(Enabler->isChecked() ? "Y" : "N"));
  row.SetDataN("STARTTIME", Variant::Date(ToDateTime(edStartTime->time())));
  row.SetDataN("STOPTIME", Variant::Date(ToDateTime(edStopTime->time())));
  row.SetDataN("FIREMODE", QString(cbFireMode->currentIndex() == 1 ? "1" : " "));
  row.SetDataN("URGENCY", QString(Urgency->isChecked() ? "U" : " "));
  row.SetDataN("FIELD", SelectedColumn() ? SelectedColumn()->Name() : QString());
  row.SetDataN("RELATION", Rel2Str(relation));
  if (NeedsNoValue(relation)) {
    row.SetNullN("VALUE");
  } else {
    row.SetDataN("VALUE", FixedCompact(edValue->AsFixed()));
  }
  if (relation == prBW) {
    row.SetDataN("LIMIT", FixedCompact(edLimit->AsFixed()));
  } else {
    row.SetNullN("LIMIT");
  }
  row.SetDataN("ISACTIVE", QString("N"));
  row.SetNullN("FIREDATE");
  row.SetNullN("FIRETIME");
}

}  // namespace salvent
