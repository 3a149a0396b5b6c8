#include "ui/transactions/dialogs/BoardTotalsDialog.h"

#include <QSet>

#include "engine/UlmarManager.h"
#include "foundation/utils/MoneyFormat.h"
#include "settings/Edition.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

/// The marks of the last window of each kind, for the whole run of the program.
std::optional<QSet<QString>> gLastBoards;
QString gLastBoard;
std::optional<QSet<QString>> gLastSecs;

bool Counts(const TVynEvent& event) {
  return event.Reason != evSourceChange && event.Reason != evFieldsChange;
}

QString MarketFilter(TVynMarketType market) {
  return SupportedMarketTypes.Count() >= 2 ? Format("SYS_MARKETID='%s'", NameOfMarket(market)) : QString();
}

QString TotalText(double total, bool any) {
  return any ? FormatDouble(total, 0) : "-";
}

void MakeBold(std::initializer_list<QLabel*> labels) {
  for (QLabel* label : labels) {
    SetBold(label);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
}

/// The `column` of each row marked in the grid.
QSet<QString> MarkedKeys(const TVynGrid& grid, const char* column) {
  QSet<QString> keys;
  const TVynGridBookmarks& marks = *grid.VynSelection();
  for (int index = 0; index < marks.Count(); ++index) keys << marks.GetItem(index)->AsString(column);
  return keys;
}

/// Marks the rows of the grid's view whose `column` is one of the keys.
void MarkRows(TVynGrid& grid, const TVynView& view, const QSet<QString>& keys, const char* column) {
  const TVynViewRecords& rows = view.Records();
  for (int row = 0; row < rows.Count(); ++row) {
    if (keys.contains(rows[row]->AsString(column))) grid.SetSelected(row, true);
  }
}

void SetColumns(TVynGrid* grid, std::initializer_list<std::pair<const char*, int>> columns) {
  for (const auto& [mapping, width] : columns) grid->Columns().Add(mapping)->SetWidth(width);
}

void MarkAll(TVynGrid* grid, const TKeyStroke& key) {
  if (key.Is(Qt::Key_A, Qt::ControlModifier)) grid->SelectAll();
}

}  // namespace

TdlgBoardTotals::TdlgBoardTotals(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Board Totals");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  Ok->hide();
  Cancel->setText("Close");
  SetDefaultButton(Cancel);
  mgBoards->SetOptions(
      {tgoColLines, tgoRowLines, tgoHideFocus, tgoSearchable, tgoFitWidth, tgoMultiSelect, tgoColRibbon});
  SetColumns(mgBoards, {{"BOARDNAME", 214}, {"BOARDID", 68}, {"VALTODAY", 141}});
  MakeBold({lbSelectedSum, lbTotalSum});
  SetLayout(Column{Boards, Grow(MinSize(mgBoards, 60, 16)), Field(SelectedSum, lbSelectedSum),
                   Field(TotalSum, lbTotalSum), Buttons{Stretch(), Cancel}});
  mgBoards->OnKeyDown = [this](const TKeyStroke& key) {
    MarkAll(mgBoards, key);
    return false;
  };
  On(mgBoards, &TVynGrid::OnSelectionChanged, &TdlgBoardTotals::DisplayTotalSum);
  On(mgBoards, &TVynGrid::OnRowSelected, &TdlgBoardTotals::DisplayTotalSum);
}

void TdlgBoardTotals::FormCreate() {
  TdlgBaseTE::FormCreate();
  fView = Store()->Tables().GetTable("BOARDS")->Select("BOARDNAME", MarketFilter(GetMarketType()));
  mgBoards->SetView(fView.get());
  fLink.OnHandle = [this](TVynView*, const TVynEvent& event) {
    if (Counts(event)) DisplayTotalSum();
  };
  fLink.SetView(fView.get());
  if (gLastBoards) MarkRows(*mgBoards, *fView, *gLastBoards, "BOARDID");
  DisplayTotalSum();
}

void TdlgBoardTotals::DisplayTotalSum() {
  double total = 0;
  double selected = 0;
  for (const TVynRecord* row : fView->Records()) {
    const double value = row->AsDouble("VALTODAY");
    total += value;
    if (mgBoards->VynSelection()->Contains(row)) selected += value;
  }
  lbTotalSum->setText(TotalText(total, fView->Records().Count() > 0));
  lbSelectedSum->setText(TotalText(selected, mgBoards->VynSelection()->Count() > 0));
}

void TdlgBoardTotals::DoClose(TCloseAction& action) {
  TdlgBaseTE::DoClose(action);
  gLastBoards = MarkedKeys(*mgBoards, "BOARDID");
}

void TdlgBoardTotals::BeforeDestruction() {
  fLink.SetView(nullptr);
  mgBoards->SetView(nullptr);
  fView.reset();
  TdlgBaseTE::BeforeDestruction();
}

TdlgSecTotals::TdlgSecTotals(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Security by Board Totals");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  Ok->hide();
  Cancel->setText("Close");
  SetDefaultButton(Cancel);
  lcBoard->SetKeyField("BOARDID");
  lcBoard->SetListFields("BOARDNAME;BOARDID");
  lcBoard->SetStyle(lcsDropDownList);
  mgAllSecs->SetOptions(
      {tgoColLines, tgoRowLines, tgoHideFocus, tgoSearchable, tgoFitWidth, tgoMultiSelect, tgoColRibbon});
  mgSelSecs->SetOptions(
      {tgoColLines, tgoRowLines, tgoHideFocus, tgoSearchable, tgoFitWidth, tgoRowHilight, tgoColRibbon});
  SetColumns(mgAllSecs, {{"SHORTNAME", 95}, {"SECCODE", 120}});
  SetColumns(mgSelSecs, {{"SHORTNAME", 100}, {"VOLTODAY", 135}, {"VALTODAY", 135}});
  MakeBold({lbBoardSum, lbTotalSum});
  SetLayout(
      Column{salvent::Row{Board, Width(lcBoard, 30), Stretch(), BoardSum, lbBoardSum},
             Grow(salvent::Row{Column{Secs, Grow(MinSize(mgAllSecs, 30, 16))},
                               Grow(Column{SelSecs, Grow(MinSize(mgSelSecs, 50, 14)), Field(TotalSum, lbTotalSum)})}),
             Buttons{Stretch(), Cancel}});
  mgAllSecs->OnKeyDown = [this](const TKeyStroke& key) {
    MarkAll(mgAllSecs, key);
    return false;
  };
  mgSelSecs->OnGetText = [this](TVynGridColumn* column, TVynRecord* row, QString& text) {
    if (fMultipleValueCurrencies && !text.isEmpty() && column->Mapping() == "VALTODAY") {
      text = Format("%s %s", text, row->Format(fSecCurrency.get()));
    }
  };
  On(lcBoard, &TVynLookupCombo::textChanged, &TdlgSecTotals::BoardChange);
  const auto refresh = [this] {
    if (fSelView) fSelView->Refresh();
  };
  On(mgAllSecs, &TVynGrid::OnSelectionChanged, refresh);
  On(mgAllSecs, &TVynGrid::OnRowSelected, refresh);
}

void TdlgSecTotals::FormCreate() {
  TdlgBaseTE::FormCreate();
  fUseSets = Settings().Profile().UseValueSets;
  TVynTableList& tables = Store()->Tables();
  fSecs = tables.GetTable("SECURITIES");
  fSecCurrency = fSecs->Columns().Find("CURRENCYID");
  fSecCrossRate = fSecs->Columns().Find("CROSSRATE");

  TVynViewPtr boards = tables.GetTable("BOARDS")->Select("BOARDNAME", MarketFilter(GetMarketType()));
  lcBoard->SetDropDownCount(std::max(boards->Records().Count(), 1));
  fBoardLink.OnHandle = [this](TVynView*, const TVynEvent&) { DisplayBoardSum(); };
  fBoardLink.SetView(boards.get());
  lcBoard->SetListSource(std::move(boards));

  fAllView =
      fSecs->Select("SHORTNAME", {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = AcceptAllSec(row); });
  mgAllSecs->SetView(fAllView.get());
  fSelView = fSecs->Select("SHORTNAME", {}, [this](TVynView*, TVynRecord* row, bool& accept) {
    accept = mgAllSecs->VynSelection() && mgAllSecs->VynSelection()->Contains(row);
  });
  mgSelSecs->SetView(fSelView.get());
  fSecLink.OnHandle = [this](TVynView*, const TVynEvent& event) {
    CallLater(this, [this] { FitFigures(); });
    if (Counts(event)) DisplayTotalSum();
  };
  fSecLink.SetView(fSelView.get());

  if (Manager()->SingleBoardMarket() && lcBoard->ListSource()->Records().Count() > 0) {
    lcBoard->SetKeyValue(lcBoard->ListSource()->Records()[0]->GetDataN("BOARDID"));
    for (QWidget* control : std::initializer_list<QWidget*>{Board, lcBoard, BoardSum, lbBoardSum}) control->hide();
  }
  DisplayTotalSum();
}

void TdlgSecTotals::FitFigures() {
  for (TVynGridColumn* column : mgSelSecs->Columns().Items()) {
    if (column->Visible()) column->SetMinWidth(std::max(column->MinWidth(), column->OptimalWidth(0)));
  }
}

bool TdlgSecTotals::AcceptAllSec(const TVynRecord* row) const {
  return row->AsString("SECBOARD") == fSecBoard && (!fUseSets || row->AsBoolean("SYS_INVALUESET"));
}

void TdlgSecTotals::BoardChange() {
  fSecBoard = VarToStr(lcBoard->KeyValue());
  if (!fAllView) return;
  fAllView->Refresh();
  DetectMultipleValueCurrencies();
  fSelView->Refresh();
  DisplayBoardSum();
}

void TdlgSecTotals::DetectMultipleValueCurrencies() {
  QSet<QString> currencies;
  if (fSecCurrency) {
    for (const TVynRecord* row : fAllView->Records()) currencies << row->AsString(fSecCurrency.get()).toUpper();
  }
  fMultipleValueCurrencies = fSecCrossRate && currencies.size() > 1;
}

void TdlgSecTotals::DisplayTotalSum() {
  double total = 0;
  for (const TVynRecord* row : fSelView->Records()) {
    double value = row->AsDouble("VALTODAY");
    if (fMultipleValueCurrencies && !row->GetIsNullC(fSecCrossRate.get())) value *= row->AsDouble(fSecCrossRate.get());
    total += value;
  }
  lbTotalSum->setText(TotalText(total, fSelView->Records().Count() > 0));
}

void TdlgSecTotals::DisplayBoardSum() {
  const TVynRecord* board = lcBoard->CurrentRow();
  const bool known = board && !board->GetIsNullN("VALTODAY");
  lbBoardSum->setText(known ? FormatDouble(board->AsDouble("VALTODAY"), 0) : "-");
}

void TdlgSecTotals::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  const TVynParam* board = params.Find("BOARDID");
  if (!board) board = params.Find("SECBOARD");
  if (board) lcBoard->SetKeyValue(board->Value());
}

void TdlgSecTotals::ValueSetsChanged(bool used, TValueSetTypes types) {
  TdlgBaseTE::ValueSetsChanged(used, types);
  fUseSets = used;
  if (!types.Has(vstSecs) || !fAllView) return;
  fAllView->Refresh();
  fSelView->Refresh();
  DetectMultipleValueCurrencies();
}

void TdlgSecTotals::DoShow() {
  TdlgBaseTE::DoShow();
  if (gLastBoard != fSecBoard || !gLastSecs) return;
  MarkRows(*mgAllSecs, *fAllView, *gLastSecs, "SECCODE");
  fSelView->Refresh();
}

void TdlgSecTotals::DoClose(TCloseAction& action) {
  TdlgBaseTE::DoClose(action);
  gLastBoard = fSecBoard;
  gLastSecs = MarkedKeys(*mgAllSecs, "SECCODE");
}

void TdlgSecTotals::BeforeDestruction() {
  fBoardLink.SetView(nullptr);
  fSecLink.SetView(nullptr);
  mgAllSecs->SetView(nullptr);
  mgSelSecs->SetView(nullptr);
  fAllView.reset();
  fSelView.reset();
  FreeVynLookup(lcBoard);
  TdlgBaseTE::BeforeDestruction();
}

}  // namespace salvent
