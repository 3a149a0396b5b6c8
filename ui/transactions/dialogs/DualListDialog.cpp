#include "ui/transactions/dialogs/DualListDialog.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

constexpr TText SearchPrompt{"DualList", "Search", "Search..."};
constexpr int MaxSearchLength = 50;
constexpr int ColumnWidth = 100;

}  // namespace

TdlgDualList::TdlgDualList(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Select ???");
  Ok->setText("OK");
  Cancel->setText("Cancel");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  for (QLineEdit* search : {edAvailable, edSelection}) {
    TTextLimit::SetForSearch(search, MaxSearchLength);
    search->setPlaceholderText(SearchPrompt());
    search->setClearButtonEnabled(true);
    search->addAction(Images().Icon(imgFind), QLineEdit::LeadingPosition);
  }
  for (TVynGrid* grid : {grAvailable, grSelection}) {
    grid->SetOptions({tgoIndicator, tgoColLines, tgoRowLines, tgoHideFocus, tgoSearchable, tgoMultiSelect});
  }
  const auto side = [](QLabel* label, QLineEdit* search, TVynGrid* grid) {
    return Column{label, search, Grow(MinSize(grid, 36, 14))};
  };
  SetLayout(Column{Grow(salvent::Row{Grow(side(Available, edAvailable, grAvailable)),
                                     Column{Stretch(), Append, AppendAll, Space(), Remove, RemoveAll, Stretch()},
                                     Grow(side(Selection, edSelection, grSelection))}),
                   Options, Buttons{Ok, Cancel}});
  const auto move = [this](TVynGrid& grid, TUpdateSelectionMode mode, bool all) {
    ModifySelection(grid, mode, all);
    UpdateActions();
  };
  WhenClicked(Append, [=, this] { move(*grAvailable, TUpdateSelectionMode::umAppend, false); });
  WhenClicked(AppendAll, [=, this] { move(*grAvailable, TUpdateSelectionMode::umAppend, true); });
  WhenClicked(Remove, [=, this] { move(*grSelection, TUpdateSelectionMode::umRemove, false); });
  WhenClicked(RemoveAll, [=, this] { move(*grSelection, TUpdateSelectionMode::umRemove, true); });
  On(grAvailable, &TVynGrid::OnDblClick, [=, this] { move(*grAvailable, TUpdateSelectionMode::umAppend, false); });
  On(grSelection, &TVynGrid::OnDblClick, [=, this] { move(*grSelection, TUpdateSelectionMode::umRemove, false); });
  On(edAvailable, &QLineEdit::textChanged,
     [this] { SearchChanged(edAvailable, fAvailableText, fAvailableView.get()); });
  On(edSelection, &QLineEdit::textChanged,
     [this] { SearchChanged(edSelection, fSelectionText, fSelectionView.get()); });
}

void TdlgDualList::SetupViews(TVynTable& table, const QString& order, const QString& fields) {
  for (TVynGrid* grid : {grAvailable, grSelection}) {
    for (const QString& field : fields.split(u';')) grid->Columns().Add(field)->SetWidth(ColumnWidth);
    grid->SetOption(tgoFitWidth, true);
  }
  fAvailableView = table.Select(order, {}, [this](TVynView*, TVynRecord* row, bool& accept) {
    accept = IsAvailable(row) && ContainsText(*grAvailable, row, fAvailableText);
  });
  fSelectionView = table.Select(order, {}, [this](TVynView*, TVynRecord* row, bool& accept) {
    accept = IsSelection(row) && ContainsText(*grSelection, row, fSelectionText);
  });
  grAvailable->SetView(fAvailableView.get());
  grSelection->SetView(fSelectionView.get());
}

void TdlgDualList::BeforeDestruction() {
  grAvailable->SetView(nullptr);
  grSelection->SetView(nullptr);
  fAvailableView.reset();
  fSelectionView.reset();
  TdlgBaseTE::BeforeDestruction();
}

void TdlgDualList::UpdateActions() {
  TdlgBaseTE::UpdateActions();
  Append->setEnabled(!RowsOf(*grAvailable, false).empty());
  AppendAll->setEnabled(grAvailable->RowCount() > 0);
  Remove->setEnabled(!RowsOf(*grSelection, false).empty());
  RemoveAll->setEnabled(grSelection->RowCount() > 0);
}

std::vector<TVynRecord*> TdlgDualList::RowsOf(const TVynGrid& grid, bool all) {
  std::vector<TVynRecord*> rows;
  const TVynView* view = grid.View();
  if (!view) return rows;
  // Never the focused row alone: the grid hides it while a button has the input focus, and after a move, or once the
  // marked row has gone, it lies on a row that the user didn't choose.
  for (TVynRecord* row : view->Records()) {
    if (all || grid.VynSelection()->Contains(row)) rows.push_back(row);
  }
  return rows;
}

void TdlgDualList::RefreshViews() {
  for (TVynView* view : {fAvailableView.get(), fSelectionView.get()}) {
    if (view) view->Refresh();
  }
  for (TVynGrid* grid : {grAvailable, grSelection}) grid->VynSelection()->Clear();
}

void TdlgDualList::SearchChanged(QLineEdit* edit, QString& text, TVynView* view) {
  text = edit->text().toUpper();
  if (view) view->Refresh();
  UpdateActions();
}

bool TdlgDualList::ContainsText(const TVynGrid& grid, const TVynRecord* row, const QString& text) {
  if (text.isEmpty()) return true;
  TVynGridColumns columns = const_cast<TVynGrid&>(grid).Columns();
  for (int index = 0; index < columns.Count(); ++index) {
    const TVynColumn* column = columns[index]->Binding();
    if (column && row->Format(column).toUpper().contains(text)) return true;
  }
  return false;
}

TdlgFirmFilter::TdlgFirmFilter(const TTransDialogArgs& args) : TdlgDualList(args) {
  SetCaption("Firms For Filter");
  InstallLayout(Options, Column{FilterEnabled}, 0);
}

void TdlgFirmFilter::FormCreate() {
  TdlgDualList::FormCreate();
  fTable = Store()->Tables().GetTable("FIRMS");
  FirmID = fTable->Columns().GetName("FIRMID");
  Manager()->LoadTable("FIRMS", {}, Manager()->MarketType().Has(mktFO));
  const TTEProfile& profile = Settings().Profile();
  const QStringList& chosen = profile.FirmFilterList.Items();
  fFirms = QSet<QString>(chosen.begin(), chosen.end());
  FilterEnabled->setChecked(profile.FirmFilterList.Enabled());
  // By the names or by the identifiers, long or short, as the profile shows firms elsewhere.
  static const char* const Fields[2][2] = {{"FIRMID;FIRMNAME", "FIRMCODE;FIRMNAME"},
                                           {"FIRMNAME;FIRMID", "FIRMNAME;FIRMCODE"}};
  static const char* const Orders[2][2] = {{"FIRMID", "FIRMCODE"}, {"FIRMNAME", "FIRMNAME"}};
  const int names = profile.NamesInsteadOfIds ? 1 : 0;
  const int shortIds = profile.ShortFirmID && fTable->Columns().Find("FIRMCODE") ? 1 : 0;
  SetupViews(*fTable, Orders[names][shortIds], Fields[names][shortIds]);
}

void TdlgFirmFilter::UpdateActions() {
  TdlgDualList::UpdateActions();
  FilterEnabled->setEnabled(grSelection->RowCount() > 0);
}

bool TdlgFirmFilter::IsAvailable(const TVynRecord* row) const {
  const QString firm = row->AsString(FirmID.get());
  return !Contains(firm) && HasShellServices() && ShellServices().FirmAcceptedForFilter(firm);
}

bool TdlgFirmFilter::IsSelection(const TVynRecord* row) const {
  return Contains(row->AsString(FirmID.get()));
}

void TdlgFirmFilter::ModifySelection(TVynGrid& grid, TUpdateSelectionMode mode, bool all) {
  if (mode == TUpdateSelectionMode::umAppend && fFirms.isEmpty()) FilterEnabled->setChecked(true);
  for (const TVynRecord* row : RowsOf(grid, all)) {
    const QString firm = row->AsString(FirmID.get());
    mode == TUpdateSelectionMode::umAppend ? void(fFirms.insert(firm)) : void(fFirms.remove(firm));
  }
  RefreshViews();
  if (mode == TUpdateSelectionMode::umRemove && fFirms.isEmpty()) FilterEnabled->setChecked(false);
}

void TdlgFirmFilter::OkClick() {
  TEnabledStringList& list = Settings().Profile().FirmFilterList;
  list.SetItems(fFirms.values());
  list.SetEnabled(FilterEnabled->isChecked());
  SetModalResult(mrOk);
}

}  // namespace salvent
