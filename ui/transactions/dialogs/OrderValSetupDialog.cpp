#include "ui/transactions/dialogs/OrderValSetupDialog.h"

#include <array>
#include <cmath>

#include <QGridLayout>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "settings/Edition.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/controls/grid/Grid.h"
#include "ui/desktop/shell/DefaultGridStyler.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/framework/forms/DialogPositions.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/layout/BodyScroller.h"
#include "ui/toolkit/layout/ListHeights.h"
#include "ui/transactions/framework/FrameUtils.h"
#include "ui/transactions/validation/ValidationManager.h"

namespace salvent {
namespace {

constexpr char Section[] = "OrderValidationSetup";
constexpr TText ApplyChanges{Section, "sApplyChanges", "Apply changes in order validation parameters?"};
constexpr TText MinLessThanMax{Section, "sMinLessThanMax",
                               "The following condition should be true for \"Range\" validation type \r\n\r\n"
                               "Minimum <= Maximum"};

/// Order methods under which a price criterion counts in the steps of the official price.
constexpr std::int64_t OfficialStepMethods = 0x1000300000;

TValidationManager& Validation() {
  return *TValidationManager::Instance();
}

}  // namespace

/// Marks what the program itself puts into the editors, which is no change of the user's.
class TdlgOrderValidationSetup::TFilling {
public:
  explicit TFilling(TdlgOrderValidationSetup& dialog, bool active = true) : fDialog(dialog), fActive(active) {
    if (fActive) ++fDialog.fFillingEdits;
  }
  ~TFilling() {
    if (fActive) --fDialog.fFillingEdits;
  }
  Q_DISABLE_COPY_MOVE(TFilling)

private:
  TdlgOrderValidationSetup& fDialog;
  bool fActive;
};

TdlgOrderValidationSetup::TdlgOrderValidationSetup(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Order Validation Parameters Setup");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  SetWidthLimit(DialogWidthLimit);
  Ok->hide();
  SetDefaultButton(SetupButton);
  ParamList->SetOptions({tgoIndicator, tgoColLines, tgoRowLines, tgoHideFocus, tgoMultiSelect, tgoColRibbon});
  // Headers of two words take two lines, so that the criteria's columns fit a dialog beside the main window.
  ParamList->SetHeaderOptions({thoVisible, thoWordWrap});
  for (const char* mapping : {"SECCODE.TEXT", "PARAMETER.TEXT", "VALIDATION.TEXT", "VALUE", "PERCENT", "MINIMUM",
                              "MAXIMUM", "PROHIBITBREACH.TEXT", "ORDERTYPES.TEXT", "URGENT.TEXT"})
    ParamList->Columns().Add(mapping);
  // Criteria loaded from a file later get the room of their texts too.
  ParamList->GrowToFit = true;
  for (TVynLookupCombo* combo : {lcParam, lcValType, lcOrderType}) {
    combo->SetKeyField("ID");
    combo->SetListFields("DESCRIPTION");
    combo->SetColumnsHeader(false);
    combo->SetStyle(lcsDropDownList);
  }
  edValue->SetMaxLength(16);
  edDeviation->SetMaxLength(5);
  edDeviation->SetPrecision(2);
  edDeviation->SetIncrement(0.01);
  edMinimum->SetMaxLength(16);
  edMaximum->SetMaxLength(15);
  edValue->SetFormat(nefFixed);
  edDeviation->SetFormat(nefFixed);
  edMinimum->SetFormat(nefFloat);
  edMaximum->SetFormat(nefFloat);
  for (TKelmaNumberEdit* edit : {edValue, edDeviation, edMinimum, edMaximum}) {
    edit->SetOptions({neoNoSpin, neoMultipleOfIncrement, neoHiddenSpin});
    On(edit, &TKelmaNumberEdit::OnChange, &TdlgOrderValidationSetup::EditChange);
  }
  edFileName->setReadOnly(true);
  OpenDialog->DefaultExt = "txt";
  OpenDialog->Filter = "CSV (comma-separated) (*.csv)|*.csv|Text files (tab-separated) (*.txt)|*.txt";
  OpenDialog->Title = "Load Validation Parameters";
  lAboutPrices->setWordWrap(true);

  // On a screen too short for the whole, the loading from a file comes up beside the board and the security, the
  // switches of how Apply sets criteria up beside the caption of the criteria, the importance and the ban of a breach
  // into the room that these leave beside the boxes, and Close below the buttons that delete criteria; the criteria
  // give up lines down to a few rows, and what sets one up scrolls on a shorter screen still. On a screen too narrow
  // for the criteria beside those buttons, the buttons lie in a row below them, with Close at its end.
  const TLayoutItem loadRoom = RoomFor(LoadPrompt);
  const TLayoutItem wholeBoardRoom = RoomFor(WholeBoard);
  const TLayoutItem modifyRoom = RoomFor(ModifyExisting);
  const Grid criteria{{Field(Param, lcParam), Field(ValType, lcValType), ModifyExisting},
                      {Field(Value, edValue), Field(Percent, edDeviation), Field(OrderType, lcOrderType)},
                      {Field(Min, edMinimum), Field(Max, edMaximum), SetupButton},
                      {ProhibitBreach, Urgent, Stretch()}};
  auto* cells = static_cast<QGridLayout*>(criteria.layout);
  cells->addLayout(RoomFor(Urgent).layout, 0, 2);
  cells->addLayout(RoomFor(ProhibitBreach).layout, 1, 2);
  const TLayoutItem closeRoom = RoomFor(Cancel);
  InstallLayout(Criteria, criteria, ControlSpacing);
  InstallLayout(LoadPrompt, salvent::Row{Grow(edFileName), BrowseFile, AutoLoad}, ControlSpacing);
  SetLayout(Column{salvent::Row{frmSec, Stretch(), loadRoom}, WholeBoard,
                   salvent::Row{SpecList, Stretch(), wholeBoardRoom, modifyRoom},
                   Grow(Stacking(salvent::Row{Grow(MinSize(ParamList, 90, 7)),
                                              Turning(Column{Delete, DeleteAll, Stretch(), closeRoom})})),
                   Scrollable(Column{Criteria, LoadPrompt}), Buttons{lAboutPrices, Stretch(), Cancel}});

  On(lcParam, &TVynLookupCombo::OnChange, &TdlgOrderValidationSetup::ParamChange);
  On(lcParam, &TVynLookupCombo::OnDropDown,
     [this] { lcParam->SetDropDownCount(std::max(lcParam->ListSource()->Records().Count(), 1)); });
  for (TVynLookupCombo* combo : {lcValType, lcOrderType})
    On(combo, &TVynLookupCombo::OnChange, &TdlgOrderValidationSetup::EditChange);
  for (QCheckBox* box : {ProhibitBreach, Urgent}) On(box, &QCheckBox::toggled, &TdlgOrderValidationSetup::EditChange);
  // On a screen too narrow for the columns as they are fitted, as a laptop's at 200% in Russian, they keep to the least
  // that shows their texts whole, with the buttons that delete criteria below them, rather than scroll across.
  On(ParamList, &TVynGrid::OnScroll, [this] {
    if (isVisible()) ParamList->TightenColumns();
  });
  On(ParamList, &TVynGrid::OnSelectionChanged, &TdlgOrderValidationSetup::SelectionChanged);
  On(ParamList, &TVynGrid::OnFocusCell, &TdlgOrderValidationSetup::SelectionChanged);
  WhenClicked(SetupButton, [this] {
    if (SetupButton->isEnabled()) SetupButton->setFocus();
    const TFilling filling(*this);
    DoSetupParams(true);
  });
  WhenClicked(Delete, [this] { DeleteRows(false); });
  WhenClicked(DeleteAll, [this] { DeleteRows(true); });
  WhenClicked(BrowseFile, [this] {
    if (OpenDialog->Execute()) LoadFromFile(OpenDialog->FileName);
  });
  On(AutoLoad, &QCheckBox::toggled, [this](bool checked) {
    if (!checked) edFileName->clear();
  });
}

void TdlgOrderValidationSetup::FormCreate() {
  const bool thousands = Settings().Profile().ThousandSeparators;
  for (TKelmaNumberEdit* edit : {edValue, edDeviation, edMinimum, edMaximum}) edit->SetThousands(thousands);
  const TFilling filling(*this);
  TdlgBaseTE::FormCreate();
  frmSec->OrderMethods().Add(-1, mmAnyBitSet);
  SetPriceMaxLength(edValue);

  TVynTableList& tables = Store()->Tables();
  const auto list = [&](TVynLookupCombo* combo, const char* table, TVynAcceptRecordEvent accept, const char* key) {
    combo->SetListSource(tables.GetTable(table)->Select("INDEX", {}, std::move(accept)));
    combo->SetDropDownCount(std::max(combo->ListSource()->Records().Count(), 1));
    combo->SetKeyValue(key);
  };
  list(
      lcParam, "ENUM_VALPARAM",
      [this](TVynView*, TVynRecord* row, bool& accept) {
        accept = Validation().AcceptParameter(row->AsString("ID"), CurrentOrderMethods(), CurrentBoard());
      },
      "PRICE");
  list(
      lcValType, "ENUM_VALTYPE",
      [this](TVynView*, TVynRecord* row, bool& accept) {
        accept = Validation().AcceptCondition(Parameter(), row->AsString("ID"));
      },
      "VALUE");
  list(lcOrderType, "ENUM_VALORDERS", {}, "A");

  FTable = tables.GetTable("SYS_VALIDATION");
  FBoardColumn = FTable->Columns().GetName("SECBOARD");
  FSecColumn = FTable->Columns().GetName("SECCODE");
  FView = FTable->Select("SECCODE.TEXT,PARAMETER.TEXT", {},
                         [this](TVynView*, TVynRecord* row, bool& accept) { accept = SecBoardFilter(row); });
  ParamList->SetView(FView.get());
  new TDefaultGridStyler(ParamList);
  SetTextColor(lAboutPrices, InfoFontColor());

  // Order types are never edited here.
  for (QWidget* control : std::initializer_list<QWidget*>{lcOrderType, OrderType}) {
    control->setEnabled(false);
    control->hide();
  }
  const auto dropColumn = [this](const char* mapping) {
    for (int index = ParamList->Columns().Count() - 1; index >= 0; --index) {
      if (ParamList->Columns()[index]->Mapping().compare(mapping, Qt::CaseInsensitive) == 0)
        ParamList->Columns().Delete(index);
    }
  };
  dropColumn("ORDERTYPES.TEXT");
  for (const auto& [box, column, mapping] : {std::tuple{Urgent, "URGENT", "URGENT.TEXT"},
                                             std::tuple{ProhibitBreach, "PROHIBITBREACH", "PROHIBITBREACH.TEXT"}}) {
    const bool present = FTable->Columns().Find(column) != nullptr;
    box->setEnabled(present);
    box->setVisible(present);
    if (!present) dropColumn(mapping);
  }

  const QString& file = Settings().Profile().TransValidationFile;
  if (!file.isEmpty()) {
    edFileName->setText(file);
    AutoLoad->setChecked(true);
  }
  UpdateColumns();
  UpdateEditors(true);
}

void TdlgOrderValidationSetup::DoShow() {
  TdlgBaseTE::DoShow();
  // The columns fit their texts; the dialog widens to show them all, within the screen, unless the user has sized it.
  if (std::exchange(fFitted, true)) return;
  ParamList->OptimizeColumns();
  // However short the screen, the criteria show their header and three rows.
  LetGiveUpHeight(*ParamList,
                  2 * ParamList->frameWidth() + ParamList->HeaderHeight() + 3 * ParamList->DefaultRowHeight());
  if (HasStoredSize(*this)) return;
  ParamList->UpdateLayout();
  ExpandFormToFitGrid(this, ParamList);
}

void TdlgOrderValidationSetup::BeforeDestruction() {
  // Releasing the lists empties the editors, which is no change of the user's to ask about while closing.
  const TFilling filling(*this);
  for (TVynLookupCombo* combo : {lcOrderType, lcValType, lcParam}) FreeVynLookup(combo);
  ParamList->SetView(nullptr);
  FView.reset();
  TTEProfile& profile = Settings().Profile();
  if (!profile.TransValidationFileReadOnly()) {
    profile.TransValidationFile = !edFileName->text().isEmpty() && AutoLoad->isChecked() ? edFileName->text() : "";
  }
  TdlgBaseTE::BeforeDestruction();
}

QString TdlgOrderValidationSetup::Parameter() const {
  return VarToStr(lcParam->KeyValue());
}

QString TdlgOrderValidationSetup::ValidationType() const {
  return VarToStr(lcValType->KeyValue());
}

bool TdlgOrderValidationSetup::SecBoardFilter(const TVynRecord* row) const {
  return row->AsString(FBoardColumn.get()) == CurrentBoard() &&
         (CurrentSec().isEmpty() || row->AsString(FSecColumn.get()) == CurrentSec());
}

void TdlgOrderValidationSetup::UpdateColumns() {
  TVynGridColumn* security = ParamList->Columns().Find("SECCODE.TEXT");
  if (!security) return;
  const bool shown = CurrentSec().isEmpty();
  const bool appears = shown && !security->Visible();
  security->SetVisible(shown);
  if (!appears) return;
  // The codes that come into view fit their texts, or keep to the least that shows them where the other columns do;
  // the dialog widens to show them too, within the screen, unless the user has sized it: a second time for the bar
  // that scrolls the criteria down, where the first brings it.
  security->SetWidth(ParamList->Tight() ? security->LeastWholeWidth(0) : security->OptimalWidth(0));
  if (!fFitted || HasStoredSize(*this)) return;
  for (int round = 0; round < 2; ++round) {
    ParamList->UpdateLayout();
    ExpandFormToFitGrid(this, ParamList);
  }
}

void TdlgOrderValidationSetup::BoardChanged(TVynRecord* boardRow) {
  EnsureChangesSaved(false);
  TdlgBaseTE::BoardChanged(boardRow);
  if (!FView) return;
  lcParam->ListSource()->Refresh();
  FView->Refresh();
  UpdateColumns();
  UpdateEditors(true);
}

void TdlgOrderValidationSetup::SecurityChanged(TVynRecord* secRow) {
  EnsureChangesSaved(false);
  TdlgBaseTE::SecurityChanged(secRow);
  if (!FView) return;
  FView->Refresh();
  UpdateColumns();
  UpdateEditors(true);
}

void TdlgOrderValidationSetup::UpdateEditors(bool filling) {
  const TFilling guard(*this, filling);
  // What the user typed stays as typed, refused where the parameter or the security takes no such number.
  const std::array kept{std::pair{edMinimum, edMinimum->Text()}, std::pair{edMaximum, edMaximum->Text()},
                        std::pair{edValue, edValue->Text()}};
  const QString parameter = Parameter();
  const bool negative = SameText(parameter, "DISCOUNT") || SameText(parameter, "REPORATE") ||
                        (SameText(parameter, "PRICE") && SupportedMarketTypes.Has(mktCurrency));
  for (TKelmaNumberEdit* edit : {edMinimum, edMaximum, edValue}) {
    edit->SetOptions(negative ? edit->Options() + neoNegativeAllowed : edit->Options() - neoNegativeAllowed);
  }

  const TVynRecord* security = CurrentSecRow();
  int decimals = 2;
  int stepDecimals = 2;
  double step = 0;
  if (security && Market() && Market()->SecuritiesTable) {
    const TSecuritiesTable& securities = *Market()->SecuritiesTable;
    decimals = securities.Decimals(security);
    stepDecimals =
        (CurrentOrderMethods() & OfficialStepMethods) != 0 ? securities.MinStepDecimals(security, true) : decimals;
    step = securities.MinStep(security, true);
  }
  edValue->SetMaxLength(16 - decimals + stepDecimals);
  edValue->SetPrecision(stepDecimals);
  edValue->SetIncrement(step);

  const int places = Validation().ParameterDecimals(parameter, security);
  int maxLength = 16;
  int precision = places;
  double increment = 0;
  const bool bigPrice = Market() && Market()->Options.Has(kmoBigPrice);
  const bool bigQuantity = Market() && Market()->Options.Has(kmoBigQuantity);
  if ((SameText(parameter, "DISCOUNT") || SameText(parameter, "PRICE") || SameText(parameter, "REPORATE")) &&
      places >= 0) {
    maxLength = (bigPrice ? 16 : 9) + stepDecimals - places;
    precision = stepDecimals;
    increment = step;
  } else if (parameter.contains("QTY", Qt::CaseInsensitive)) {
    maxLength = bigQuantity ? 16 : 10;
  }
  const TNumberEditFormat format = precision == 0 ? nefInteger : precision < 0 ? nefFloat : nefFixed;
  if (increment == 0) increment = precision >= 1 ? std::pow(10.0, -precision) : 1;
  for (TKelmaNumberEdit* edit : {edMinimum, edMaximum}) {
    edit->SetFormat(format);
    edit->SetMaxLength(maxLength);
    edit->SetPrecision(precision);
    edit->SetIncrement(increment);
  }
  for (const auto& [edit, text] : kept) edit->SetTypedText(text);
}

void TdlgOrderValidationSetup::ParamChange() {
  TVynView* types = lcValType->ListSource();
  if (!types) return;
  types->Refresh();
  lcValType->SetDropDownCount(std::max(types->Records().Count(), 1));
  const Variant chosen = lcValType->KeyValue();
  const Variant key[] = {chosen};
  if (types->Records().Count() == 0) {
    lcValType->SetKeyValue(Variant());
  } else if (chosen.IsEmpty() || chosen.IsNull() || types->Find(key, "ID") < 0) {
    lcValType->SetKeyValue(types->Records()[0]->GetDataN("ID"));
  } else {
    lcValType->SetKeyValue(chosen);
  }
  UpdateEditors(false);
  EditChange();
}

void TdlgOrderValidationSetup::EditChange() {
  if (fFillingEdits <= 0 && !Initializing() && ControlsInitialized()) fModified = true;
}

bool TdlgOrderValidationSetup::InputValid() const {
  const QString type = ValidationType();
  const std::pair<TKelmaNumberEdit*, TValidationArgument> edits[] = {
      {edValue, vaValue}, {edDeviation, vaPercent}, {edMinimum, vaMinimum}, {edMaximum, vaMaximum}};
  for (const auto& [edit, argument] : edits) {
    if (Validation().AcceptArgument(type, argument) && !edit->Valid()) return false;
  }
  return true;
}

void TdlgOrderValidationSetup::UpdateActions() {
  TdlgBaseTE::UpdateActions();
  if (!FView) return;
  const bool board = !CurrentBoard().isEmpty();
  const bool editing = board && (!CurrentSec().isEmpty() || WholeBoard->isChecked());
  for (QWidget* control : std::initializer_list<QWidget*>{Param, lcParam, ValType, lcValType})
    control->setEnabled(editing);

  const QString type = ValidationType();
  const std::tuple<TKelmaNumberEdit*, QLabel*, TValidationArgument> edits[] = {{edValue, Value, vaValue},
                                                                               {edDeviation, Percent, vaPercent},
                                                                               {edMinimum, Min, vaMinimum},
                                                                               {edMaximum, Max, vaMaximum}};
  for (const auto& [edit, label, argument] : edits) {
    const bool accepted = Validation().AcceptArgument(type, argument);
    edit->setEnabled(editing && accepted);
    label->setEnabled(editing && accepted);
    if (!accepted && !edit->text().isEmpty()) {
      const TFilling filling(*this);
      edit->SetText({});
    }
  }

  WholeBoard->setEnabled(board);
  SetupButton->setEnabled(editing && InputValid() && !lcParam->KeyValue().IsEmpty() &&
                          !lcValType->KeyValue().IsEmpty());
  const TVynRecord* current = ParamList->FocusedRow();
  const TVynGridBookmarks* marks = ParamList->VynSelection();
  Delete->setEnabled(current && (marks->Count() == 0 || marks->Contains(current)));
  DeleteAll->setEnabled(FView->Records().Count() > 0);
  ModifyExisting->setEnabled(SetupButton->isEnabled() && WholeBoard->isChecked());
  AutoLoad->setEnabled(!edFileName->text().isEmpty());
  // Without a text it takes no line, as below the criteria where Close has risen beside them.
  lAboutPrices->setVisible(!lAboutPrices->text().isEmpty());
}

void TdlgOrderValidationSetup::SelectionChanged() {
  if (fFillingEdits <= 0) EnsureChangesSaved(false);
  const TVynGridBookmarks* marks = ParamList->VynSelection();
  if (marks->Count() == 1) {
    FillEdits(marks->GetItem(0));
  } else if (marks->Count() == 0 && ParamList->FocusedRow()) {
    FillEdits(ParamList->FocusedRow());
  }
}

void TdlgOrderValidationSetup::FillEdits(const TVynRecord* row) {
  const TFilling filling(*this);
  lcParam->SetKeyValue(row->GetDataN("PARAMETER"));
  ParamChange();
  lcValType->SetKeyValue(row->GetDataN("VALIDATION"));
  for (QCheckBox* box : {Urgent, ProhibitBreach}) {
    if (box->isEnabled()) box->setChecked(row->AsChar(box == Urgent ? "URGENT" : "PROHIBITBREACH") == u'Y');
  }
  const std::pair<TKelmaNumberEdit*, const char*> edits[] = {
      {edValue, "VALUE"}, {edDeviation, "PERCENT"}, {edMinimum, "MINIMUM"}, {edMaximum, "MAXIMUM"}};
  for (const auto& [edit, column] : edits) {
    if (row->GetDataN(column).IsNull()) {
      edit->SetText({});
    } else {
      edit->SetAsFixed(row->AsFixed(column));
    }
  }
  fModified = false;
}

void TdlgOrderValidationSetup::DoSetupParams(bool select) {
  const auto saved = qScopeGuard([this] { fModified = false; });
  if (SameText(ValidationType(), "RANGE") && edMinimum->Valid() && edMaximum->Valid() &&
      edMaximum->AsFixed() < edMinimum->AsFixed()) {
    MessageDlg(this, MinLessThanMax(), mtWarning, {mrClose});
    return;
  }
  if (WholeBoard->isChecked()) {
    FTable->FreezeControls();
    const auto unlock = qScopeGuard([this] { FTable->UnlockControls(); });
    if (const TVynView* securities = frmSec->SecLookup()->ListSource()) {
      QStringList codes;
      for (const TVynRecord* security : securities->Records()) codes << security->AsString("SECCODE");
      for (const QString& code : codes) Setup(code, ModifyExisting->isChecked() || code == CurrentSec());
    }
  } else {
    Setup(CurrentSec(), true);
  }
  if (select) FocusParameter(Parameter());
}

void TdlgOrderValidationSetup::Setup(const QString& secCode, bool overwrite) {
  const QString parameter = Parameter();
  TVynRecord* row = FTable->Records().Find({CurrentBoard(), secCode, parameter});
  if (row && !overwrite) return;
  const auto fill = [&](TVynRecord& target) {
    target.SetDataN("SECBOARD", CurrentBoard());
    target.SetDataN("SECCODE", secCode);
    target.SetDataN("PARAMETER", parameter);
    target.SetDataN("VALIDATION", lcValType->KeyValue());
    const TVynColumnList& columns = FTable->Columns();
    if (columns.Find("ORDERTYPES")) target.SetDataN("ORDERTYPES", "A");
    if (Urgent->isEnabled()) target.SetDataN("URGENT", Urgent->isChecked() ? "Y" : "N");
    if (ProhibitBreach->isEnabled()) target.SetDataN("PROHIBITBREACH", ProhibitBreach->isChecked() ? "Y" : "N");
    if (columns.Find("SYS_USERSTATUS")) target.SetDataN("SYS_USERSTATUS", true);
    if (columns.Find("SYS_MARKETID") && SupportedMarketTypes.Count() > 1)
      target.SetDataN("SYS_MARKETID", NameOfMarket(GetMarketType()));
    const std::pair<TKelmaNumberEdit*, const char*> edits[] = {
        {edValue, "VALUE"}, {edDeviation, "PERCENT"}, {edMinimum, "MINIMUM"}, {edMaximum, "MAXIMUM"}};
    for (const auto& [edit, column] : edits) {
      target.SetDataN(column, edit->isEnabled() && edit->Valid() ? Variant(edit->AsFixed()) : Variant(Null));
    }
  };
  if (row) {
    row->Modify([&] { fill(*row); });
  } else {
    std::unique_ptr<TVynRecord> fresh = FTable->NewRow();
    fill(*fresh);
    row = FTable->Records().Add(std::move(fresh));
  }
  Validation().UpdateSecsValidationFlag(nullptr, row, false);
}

void TdlgOrderValidationSetup::FocusParameter(const QString& parameter) {
  const Variant key[] = {parameter};
  if (const int index = FView->Find(key, "PARAMETER"); index >= 0) {
    ParamList->setFocus();
    ParamList->MoveFocusTo({0, index});
  }
}

void TdlgOrderValidationSetup::DeleteRows(bool all) {
  const TVynViewRecords& rows = FView->Records();
  std::vector<TVynRecord*> doomed;
  for (int index = rows.Count() - 1; index >= 0; --index) {
    TVynRecord* row = rows[index];
    const bool marked = ParamList->VynSelection()->Count() > 0 ? ParamList->VynSelection()->Contains(row)
                                                               : row == ParamList->FocusedRow();
    if (all || marked) doomed.push_back(row);
  }
  const TFilling filling(*this);
  for (TVynRecord* row : doomed) {
    Validation().UpdateSecsValidationFlag(nullptr, row, true);
    row->Delete();
  }
  UpdateActions();
}

bool TdlgOrderValidationSetup::EnsureChangesSaved(bool cancelling) {
  if (!fModified || !SetupButton->isEnabled()) return true;
  std::vector<TModalResult> buttons{mrYes, mrNo};
  if (cancelling) buttons.push_back(mrCancel);
  bool result = true;
  switch (MessageDlg(this, ApplyChanges(), mtConfirmation, buttons, {.activeButton = mrYes})) {
    case mrYes: {
      const TFilling filling(*this);
      DoSetupParams(false);
      break;
    }
    case mrNo: break;
    default: result = !cancelling;
  }
  if (result) fModified = false;
  return result;
}

void TdlgOrderValidationSetup::CancelClick() {
  TdlgBaseTE::CancelClick();
  if (!EnsureChangesSaved(true)) SetModalResult(mrNone);
}

void TdlgOrderValidationSetup::LoadFromFile(const QString& fileName) {
  if (Validation().LoadParams(this, fileName, imNormal) == irFailed) return;
  edFileName->setText(fileName);
  AutoLoad->setChecked(true);
  if (FTable->Records().Count() == 0) return;
  const TVynRecord* first = FTable->Records()[0];
  const QString board = first->AsString(FBoardColumn.get());
  const QString code = first->AsString(FSecColumn.get());
  frmSec->BoardLookup()->SetKeyValue(board);
  frmSec->SecLookup()->SetKeyValue(code);
}

void TdlgOrderValidationSetup::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  if (!FView) return;
  int index = 0;
  if (const TVynParam* parameter = params.Find("PARAMETER")) {
    const Variant key[] = {parameter->Value()};
    index = FView->Find(key, "PARAMETER");
  }
  if (index >= 0 && index < FView->Records().Count()) {
    ParamList->MoveFocusTo({0, index});
    FillEdits(FView->Records()[index]);
  }
}

void TdlgOrderValidationSetup::SetupFocus() {
  TdlgBaseTE::SetupFocus();
  UpdateActions();
  if (ParamList->FocusedRow()) {
    ModifyExisting->isEnabled() ? ModifyExisting->setFocus() : edValue->setFocus();
  } else if (CurrentBoard().isEmpty()) {
    frmSec->BoardLookup()->setFocus();
  } else if (CurrentSec().isEmpty()) {
    frmSec->SecLookup()->setFocus();
  } else {
    lcParam->setFocus();
  }
}

}  // namespace salvent
