#include "ui/tables/browse/BaseBrowse.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCursor>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "store/criteria/RecordParams.h"
#include "store/criteria/VynFilter.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/styles/KelmaGridStyle.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/menus/MenuUtils.h"
#include "ui/tables/browse/BrowseCriteria.h"
#include "ui/toolkit/forms/Handlers.h"

namespace salvent {
namespace {

constexpr TText FilterWithoutCriterion{"FilterWithoutCriterion",
                                       "The filter of \"%s\" is applied without one of its conditions. %s"};

/// The securities' coloured marks.
constexpr char CheckMarkColumn[] = "SYS_CHECKMARK";

/// The view that keeps the engine's table loaded when the window shows another; it holds no rows.
TVynViewPtr KeepLoaded(TVynTable& table) {
  return table.Select({}, {}, [](TVynView*, TVynRecord*, bool& accept) { accept = false; }, true);
}

/// The user's set of securities narrows the tables that the engine marks, once the user has put something in it.
bool ValueSetsApply() {
  if (!Settings().Profile().UseValueSets || !HasShellServices()) return false;
  const TValueSets& sets = ShellServices().ValueSets();
  return std::ranges::any_of(std::array{vstSecs, vstFoSecTypes}, [&](TValueSetType type) {
    const TValueSet* set = sets.GetSet(type);
    return set && set->Values().Count() > 0;
  });
}

}  // namespace

TfrBaseBrowse::TfrBaseBrowse(QWidget* owner) : TfrBaseDisplay(owner) {
  SetLayout(Column{Grid});
  Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  Grid->SetHeaderPopupMenu(HeaderMenu);
  On(Grid, &QWidget::customContextMenuRequested, [this](QPoint point) {
    const QPoint cell = Grid->GetCellAtPoint(point);
    if (cell.y() >= 0 && cell.x() >= 0 && Grid->Current().y() != cell.y()) Grid->MoveFocusTo(cell);
    OpenRowMenu(Grid->viewport()->mapToGlobal(point));
  });
  // A command chosen from the menu runs after the menu has closed.
  On(RowMenu, &QMenu::aboutToHide, [this] { ReleaseChoiceWhenBack(); });
  Grid->installEventFilter(this);
  On(Grid, &TTavroGrid::OnDblClick, [this] { RunDefaultAction(); });
  On(Grid, &TTavroGrid::OnRowNoChange, [this] { RowCountChanged(); });
  // A header that wraps anew, as the columns fit the rows that come, changes the room that the window needs, and so do
  // columns that grow wider than the window, which then scrolls across them, or narrower; the frame is asked once the
  // grid has finished its layout.
  const auto workChanged = [this] {
    CallLater(this, [this] {
      if (Frame()) Frame()->WorkChanged();
    });
  };
  On(Grid, &TTavroGrid::OnHeaderSized, workChanged);
  On(Grid->horizontalScrollBar(), &QScrollBar::rangeChanged, [this, workChanged] {
    const bool across = Grid->ScrollsAcross(Grid->width());
    if (std::exchange(fScrollsAcross, across) != across) workChanged();
  });
  On(Grid, &TTavroGrid::OnFocusCell, [this] { FocusChanged(); });
  // The user has begun to shape the window: the column sized keeps its width, and the others still grow to cells that
  // show cut, as the rows that the first fit passed over.
  On(Grid, &TTavroGrid::OnColumnSized, [this](int col) {
    fFitDue = false;
    fWidenDue = false;
    if (TVynGridColumn* column = Grid->ColumnByCell(col)) column->GrowToFit = false;
  });
  Grid->OnKeyDown = [this](const TKeyStroke& key) { return HandleKey(key); };

  On(HeaderMenu, &QMenu::aboutToShow, [this] {
    // The column filter is that of the column whose header was clicked.
    const int col = Grid->GetColAtPoint(Grid->viewport()->mapFromGlobal(QCursor::pos()).x());
    if (Grid->IsCellValid({col, std::max(Grid->Current().y(), 0)})) Grid->MoveFocusTo({col, Grid->Current().y()});
    HeaderMenu->clear();
    FieldFilter->setEnabled(CanFilter(nullptr));
    AddItems(HeaderMenu, {OptimizeColumns, FieldFilter, nullptr, Setup});
  });
  FilterActive->OnExecute = [this] {
    if (fBrowseContext) fBrowseContext->GetFilter().SetActive(FilterActive->isChecked());
  };
  CheckMarks->OnExecute = [this] { Grid->SetOption(tgoCheckboxes, CheckMarks->isChecked()); };
  fLinkParams.AppendHandler(this, [this](TVynParam*) { Refilter(); });
}

TfrBaseBrowse::~TfrBaseBrowse() {
  if (const PVynContext context = GetContext()) {
    if (auto* styled = dynamic_cast<IVynStyledContext*>(context.get())) styled->GetStyler().SetTarget(nullptr);
    context->GetParams().RemoveHandler(this);
    if (fBrowseContext) fBrowseContext->GetFilter().OnChange = nullptr;
  }
  Grid->SetView(nullptr);
}

void TfrBaseBrowse::SetContext(const PVynContext& context) {
  auto* browse = dynamic_cast<IVynBrowseContext*>(context.get());
  if (!browse) throw EInvalidOperation("A table window needs a table's context");
  fBrowseContext = browse;
  TfrBaseDisplay::SetContext(context);

  TKelmaCustomStyler& styler = browse->GetStyler();
  if (HasShellServices()) styler.SetScheme(&ShellServices().TableScheme());
  styler.SetTarget(Grid);
  ApplyOptions();
  BindColumns();
  context->GetParams().AppendHandler(this, [this](TVynParam*) { ContextParamsChanged(); });
  browse->GetFilter().OnChange = [this] { Refilter(); };
}

void TfrBaseBrowse::ApplyOptions() {
  const TVynBrowseOptions options = fBrowseContext->GetOptions();
  TTavroGridOptions grid = Grid->Options() + TTavroGridOptions{tgoSearchable, tgoColLines, tgoRowLines};
  grid.Set(tgoHideSort, options.Has(boNoSorting));
  grid.Set(tgoKeepOnLast, options.Has(boKeepOnLast));
  grid.Set(tgoRowHilight, options.Has(boRowHilight));
  grid.Set(tgoMultiSelect, options.Has(boMultiSelect));
  Grid->SetOptions(grid);
  TTavroHeaderOptions header = Grid->Header().Options + thoVisible;
  header.Set(thoWordWrap, fHeaderWordWrap.value_or(options.Has(boMaxHeaderSpace)));
  Grid->SetHeaderOptions(header);
}

/// The fields of the action in their order, or else every column that the table shows; never the hidden fields, nor
/// those that the exchange's table lacks.
void TfrBaseBrowse::BindColumns() {
  const TVynTable* table = SourceTable();
  QStringList fields = fBrowseContext->GetFields();
  if (fields.isEmpty() && table) {
    for (const TVynColumn* column : table->Columns()) {
      if (column->Visible()) fields.append(column->Name());
    }
  }
  const QStringList& hidden = fBrowseContext->GetHiddenFields();
  Grid->BatchLayout([&] {
    Grid->Columns().Clear();
    for (const QString& listed : fields) {
      const QString field = ShownField(table, listed);
      if (IsFieldVisible(hidden, listed) && (!table || table->Columns().Find(field)))
        Grid->Columns().Add(field)->SetWindowCaption(fBrowseContext->GetColumnCaption(listed));
    }
  });
}

TVynTable* TfrBaseBrowse::SourceTable() const {
  return fBrowseContext ? fBrowseContext->GetTable() : nullptr;
}

void TfrBaseBrowse::Display() {
  if (!fPrepared && fBrowseContext) {
    fPrepared = true;
    Prepare();
  }
  TfrBaseDisplay::Display();
}

void TfrBaseBrowse::RequestUpdate() {
  TfrBaseDisplay::RequestUpdate();
  // The window of a session that had no tables yet, as when a desktop opens before that session has connected, takes
  // its table once it has come; so does one whose table went with the store of a lost session, once the session is
  // back with a new store. The table frees its views, this window's too.
  if (fPrepared && !fView && fBrowseContext && SourceTable()) Prepare();
}

void TfrBaseBrowse::Prepare() {
  TVynTable* table = SourceTable();
  if (!table) return;
  MeetTableOfLayout(*table);
  if (Grid->ColCount() == 0) BindColumns();
  fCriteria = std::make_unique<TBrowseCriteria>(table);
  Guarded([this] { Refilter(); });
  fView = table->Select(fBrowseContext->GetOrder(), {},
                        [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && fCriteria->Match(row); });
  fView->SetInfo(fViewID);
  Grid->SetView(fView.get());
  // The columns of a table that came after the layout had their captions only now.
  if (fFitDue) FitCaptionsWhileEmpty();
  LoadTable();
  UpdateCaption(false);
}

void TfrBaseBrowse::LoadTable() {
  if (fBrowseContext->GetOptions().Has(boNoLoadTable) || !TUlmarManager::Instance()) return;
  TUlmarManager& manager = *TUlmarManager::Instance();
  TVynTable* table = fBrowseContext->GetTableToLoad();
  TQelClient* session = table ? manager.FindStore(table->Store()) : nullptr;
  if (!session) return;
  const QString name = session == &manager.Principal() ? table->Name() : session->ID() + ':' + table->Name();
  const TVynParams params = GetContext()->GetParams();
  const TTableHandle handle = manager.LoadTable(name, &params);
  if (handle == 0) return;
  if (table != SourceTable()) {
    if (!fLoadView) fLoadView = KeepLoaded(*table);
    fLoadView->SetInfo(handle);
  }
  SetViewID(handle);
}

void TfrBaseBrowse::SetViewID(std::int64_t id) {
  fViewID = id;
  if (fView) fView->SetInfo(id);
}

void TfrBaseBrowse::Refilter() {
  if (!fCriteria || !fBrowseContext) return;
  fCriteria->Setup(GetContext()->GetParams(), fLinkParams, fBrowseContext->GetFilter(), ValueSetsApply());
  if (fView) fView->Refresh();
  FilterActive->setChecked(fBrowseContext->GetFilter().Active());
  // A stored filter may hold a value that its column can't; the user is told once, and the window filters by the rest.
  const QString fault = fCriteria->UserFault();
  if (!fault.isEmpty() && fault != std::exchange(fFilterFault, fault)) {
    HandleException(Exception(FilterWithoutCriterion(FormatCaption(false), fault)));
  }
}

void TfrBaseBrowse::ContextParamsChanged() {
  UpdateCaption(true);
  if (fReloadLock || !fPrepared) return;
  Refilter();
  LoadTable();
}

void TfrBaseBrowse::ValueSetsChanged(bool /*used*/, TValueSetTypes /*types*/) {
  Refilter();
}

void TfrBaseBrowse::SettingsChanged() {
  TfrBaseDisplay::SettingsChanged();
  Grid->Invalidate();
}

QString TfrBaseBrowse::RecordCountText() const {
  const bool counted = fBrowseContext && !fBrowseContext->GetOptions().Has(boNoRowCount) && fView;
  return counted ? Format(" (%d)", Grid->RowCount()) : QString();
}

/// The caption follows the row count once per pass of the event loop, however many rows a refresh brings.
void TfrBaseBrowse::RowCountChanged() {
  if (std::exchange(fCaptionDue, true)) return;
  QTimer::singleShot(0, this, [this] {
    fCaptionDue = false;
    if (fShownCount != Grid->RowCount()) {
      fShownCount = Grid->RowCount();
      UpdateCaption(false);
    }
    if (fFitDue && Grid->RowCount() > 0) {
      fFitDue = false;
      // Rows that come later, and the changes of these, may be wider: a status that moves on, a higher price. The grid
      // grows to those as they show, so a sample of the rows out of sight is enough to fit it now.
      Grid->GrowToFit = true;
      Guarded([this] { Grid->OptimizeColumns(true); });
    } else if (fWidenDue && Grid->RowCount() > 0) {
      fWidenDue = false;
      Guarded([this] { Grid->WidenColumns(); });
    }
  });
}

void TfrBaseBrowse::FocusChanged() {
  if (std::exchange(fMasterDue, true)) return;
  QTimer::singleShot(0, this, [this] {
    fMasterDue = false;
    Guarded([this] { UpdateMaster(); });
  });
}

/// The key values of the focused row become the criteria of the detail windows.
void TfrBaseBrowse::UpdateMaster() {
  if (!HasShellServices() || !GetContext()) return;
  TMasterPeer* master = ShellServices().RelationsManager().FindMaster(*GetContext());
  if (!master) return;
  const TVynRecord* row = GetCurrent();
  TVynFilter& filter = master->Filter();
  TVynParams params;
  for (const QString& field : master->Fields()) {
    const TVynColumn* column = row ? row->Table()->Columns().Find(field) : nullptr;
    params.Put(field, column ? GetVynVariant(row, column, false) : Variant(Null));
  }
  // The filter may hold them already, as when the firm filter has just set them: the details refilter only for a
  // change.
  const bool held = filter.Active() == (row != nullptr) && filter.Params().Count() == params.Count() &&
                    std::ranges::all_of(params, [&](const TVynParam& param) {
                      return VarEqual(filter.Params().Get(param.Name()), param.Value());
                    });
  if (held) return;
  filter.Batch([&] {
    filter.SetParams(params);
    filter.SetActive(row != nullptr);
  });
}

TVynActionItems TfrBaseBrowse::RowItems() const {
  return fBrowseContext ? fBrowseContext->GetItems() : TVynActionItems();
}

void TfrBaseBrowse::UpdatePopupMenu() {
  RowMenu->clear();
  // The user may keep the row menu to the window's own commands.
  const TVynActionItems items = Settings().Profile().ShowCtxActions ? RowItems() : TVynActionItems();
  items.UpdateActions();
  bool separator = false;
  for (const TVynActionItem& item : items) {
    if (!item.Action) {
      separator = !RowMenu->isEmpty();
      continue;
    }
    if (!item.Action->isVisible()) continue;
    if (separator) RowMenu->addSeparator();
    separator = false;
    RowMenu->addAction(item.Action);
    if (item.Options.Has(aoRequireRecord) && !GetCurrent()) item.Action->setEnabled(false);
  }
  // The bold item is the one that a double click runs.
  RowMenu->setDefaultAction(DefaultAction(items));
  if (!RowMenu->isEmpty()) RowMenu->addSeparator();

  const bool rows = Grid->RowCount() > 0;
  const bool filters = Filterable();
  const bool checks = Grid->Options().Has(tgoCheckboxes);
  CopyCell->setEnabled(rows);
  CopyTable->setEnabled(rows);
  Export->setEnabled(rows);
  Find->setEnabled(rows);
  TableFilter->setEnabled(filters);
  FieldFilter->setEnabled(CanFilter(nullptr));
  CheckAll->setVisible(checks);
  UncheckAll->setVisible(checks);
  FilterActive->setEnabled(filters && fBrowseContext && fBrowseContext->GetFilter().Filled());
  FilterActive->setChecked(fBrowseContext && fBrowseContext->GetFilter().Active());
  CheckMarks->setChecked(Grid->Options().Has(tgoCheckboxes));
  AddItems(RowMenu, {CopyCell, CopyTable, Export, nullptr, Find, TableFilter, FieldFilter, FilterActive, nullptr,
                     CheckMarks, CheckAll, UncheckAll, OptimizeColumns, Setup});
}

/// The first of the row's default commands that may run now: a row may have several, each for rows of its own.
TAction* TfrBaseBrowse::DefaultAction(const TVynActionItems& items) const {
  for (const TVynActionItem& item : items) {
    if (!item.Action || !item.Options.Has(aoDefault)) continue;
    if (item.Options.Has(aoRequireRecord) && !GetCurrent()) continue;
    item.Action->Update();
    if (item.Action->isEnabled() && item.Action->isVisible()) return item.Action;
  }
  return nullptr;
}

/// A double click runs the row's default command, if one may run now.
void TfrBaseBrowse::RunDefaultAction() {
  if (TAction* action = DefaultAction(RowItems())) action->Execute();
}

bool TfrBaseBrowse::HandleKey(const TKeyStroke& key) {
  if (key.Is(Qt::Key_Menu) || key.Is(Qt::Key_F10, Qt::ShiftModifier)) {
    const QRect cell = Grid->GetActualCellBounds(Grid->Current());
    OpenRowMenu(Grid->viewport()->mapToGlobal(cell.isValid() ? cell.bottomLeft() : QPoint()));
    return true;
  }
  return false;
}

void TfrBaseBrowse::OpenRowMenu(QPoint at) {
  HoldChoice();
  UpdatePopupMenu();
  if (RowMenu->isEmpty()) return ReleaseChoice();
  RowMenu->popup(at);
}

/// A key that a command of the main window takes never reaches the grid: the grid is asked first whether it wants
/// the key, and gets it only if no command does.
bool TfrBaseBrowse::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid && event->type() == QEvent::ShortcutOverride && !RowMenu->isVisible()) {
    HoldChoice();
    ReleaseChoiceWhenBack();
  } else if (watched == Grid && event->type() == QEvent::KeyPress && !RowMenu->isVisible()) {
    ReleaseChoice();
  }
  return TfrBaseDisplay::eventFilter(watched, event);
}

TVynRecord* TfrBaseBrowse::GetCurrent() const {
  return fChosen ? fChosen() : FocusedRecord();
}

std::function<TVynRecord*()> TfrBaseBrowse::KeepChoice(TVynRecord* row) const {
  if (!row) return [] { return nullptr; };
  const TVynPointer<TVynTable> table(row->Table());
  // Row ids start again once a table is emptied, as a table that each refresh fills anew is; its key still tells the
  // row chosen.
  if (std::vector<Variant> key = row->PrimaryKey(); !key.empty()) {
    return [table, key = std::move(key)]() -> TVynRecord* { return table ? table->Records().Find(key) : nullptr; };
  }
  return [table, id = row->RowID()]() -> TVynRecord* { return table ? table->Records().FindRowID(id) : nullptr; };
}

void TfrBaseBrowse::HoldChoice() {
  ++fChoiceNo;
  fChosen = KeepChoice(FocusedRecord());
  Grid->SetHoldFocus(true);
}

void TfrBaseBrowse::ReleaseChoiceWhenBack() {
  CallWhenBack(this, [this, choice = fChoiceNo] {
    if (choice == fChoiceNo) ReleaseChoice();
  });
}

void TfrBaseBrowse::ReleaseChoice() {
  fChosen = nullptr;
  Grid->SetHoldFocus(false);
}

void TfrBaseBrowse::CopyToClipboard(bool whole) {
  // Once the row chosen for the copy has gone, the focus lies on whichever row came into its place.
  if (!whole && FocusedRecord() != GetCurrent()) return;
  Grid->CopyToClipboard(true, whole);
}

void TfrBaseBrowse::FillParams(TVynParams& params) {
  FillParamsFromRecord(params, GetCurrent(), false);
  TfrBaseDisplay::FillParams(params);
}

std::int64_t TfrBaseBrowse::GetMethods() const {
  const TKelmaIface* market = HasShellServices() ? ShellServices().TradingInterface() : nullptr;
  if (market && GetCurrent()) return market->GetBoardOrderMethods(GetCurrent());
  return TfrBaseDisplay::GetMethods();
}

bool TfrBaseBrowse::Filterable() const {
  return fBrowseContext && !fBrowseContext->GetOptions().Has(boNoFilters);
}

bool TfrBaseBrowse::CanFilter(const TVynColumn* column) const {
  if (!Filterable()) return false;
  if (column) return true;
  const TVynGridColumn* current = Grid->ColumnByCell(Grid->Current().x());
  return current && current->Binding();
}

void TfrBaseBrowse::ShowCheckMarkColumn() {
  const TVynTable* table = SourceTable();
  if (!table || !table->Columns().Find(CheckMarkColumn)) return;
  TVynGridColumn* column = Grid->Columns().Find(CheckMarkColumn);
  if (!column) column = Grid->Columns().Add(CheckMarkColumn);
  column->SetVisible(true);
}

void TfrBaseBrowse::SetAllChecked(bool checked) {
  if (!Grid->Options().Has(tgoCheckboxes) || Grid->RowCount() == 0) return;
  for (int row = 0; row < Grid->RowCount(); ++row) Grid->SetChecked(row, checked);
}

int TfrBaseBrowse::WantedWorkHeight() const {
  const bool two = fBrowseContext && fBrowseContext->GetOptions().Has(boTwoRowsAtLeast);
  return two ? Grid->GetDesiredHeight(2) - Grid->GetDesiredHeight(1) : 0;
}

/// A window that no layout shapes fits its columns to the first rows that it shows, and widens them for later ones.
void TfrBaseBrowse::SetDefaultLayout() {
  fFitDue = true;
  FitCaptionsWhileEmpty();
}

QSize TfrBaseBrowse::WorkingSize(int width) const {
  // The panels that some windows show beside the table keep the size that the layout gave them.
  const QSize panels = (size() - Grid->size()).expandedTo({0, 0});
  const bool bar = Grid->ScrollsAcross(width - panels.width());
  return {0,
          panels.height() + Grid->GetDesiredHeight(1) + (bar ? Grid->horizontalScrollBar()->sizeHint().height() : 0)};
}

int TfrBaseBrowse::SpareWorkHeight() const {
  return Grid->GetDesiredHeight(1) - Grid->GetDesiredHeight(0);
}

/// Until its first rows come, a window whose columns are to fit them shows every caption whole: the widths guessed
/// from the sizes of the fields would push the last columns out of sight, in Russian most of all. A layout saved
/// meanwhile still widens its columns for the rows.
void TfrBaseBrowse::FitCaptionsWhileEmpty() {
  QTimer::singleShot(0, this, [this] {
    if (!fFitDue || Grid->RowCount() > 0) return;
    Guarded([this] { Grid->OptimizeColumns(); });
    Grid->GrowToFit = true;
  });
}

bool IsFieldVisible(const QStringList& hiddenFields, const QString& column) {
  return IndexText(column, hiddenFields) < 0;
}

QString ShownField(const TVynTable* table, const QString& field) {
  const TVynColumn* column = table ? table->Columns().Find(field) : nullptr;
  // A code with a renderer of its own draws itself.
  if (!column || column->Visible() || column->Renderer() || !column->IsLookupKey() || !column->TargetField())
    return field;
  return column->TargetField()->Name();
}

QStringList GetColumnNameMapping(const TVynTable& table) {
  QStringList mapping;
  for (const TVynColumn* column : table.Columns()) mapping.append(column->Name() + '=' + column->DisplayLabel());
  return mapping;
}

}  // namespace salvent
