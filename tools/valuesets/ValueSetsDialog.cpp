#include "tools/valuesets/ValueSetsDialog.h"

#include <algorithm>

#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "foundation/translation/Texts.h"
#include "foundation/xml/XmlSyntaxReason.h"
#include "platform/Streams.h"
#include "platform/XmlSyntaxError.h"
#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"
#include "settings/valuesets/ExternalValueSet.h"
#include "settings/valuesets/ValueSetRows.h"
#include "settings/valuesets/ValueSets.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tools/valuesets/DefaultLookup.h"
#include "tools/valuesets/ValueSetEditDialog.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/desktop/shell/DefaultGridStyler.h"
#include "ui/framework/dialogs/DialogParams.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/toolkit/images/ImageIndex.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

constexpr TText MultiSelected{"ValueSetConsts", "MultiSelected", "Selected (common for %d boards):"};
constexpr TText FileNameCaption{"ValueSetConsts", "FileName", "%s File Name:"};
constexpr TText NoSetPrompt{"ValueSetConsts", "NoSetPrompt",
                            "\r\nData set for the board(s) is not configured\r\nAll available records will be shown"
                            "\r\n\r\nClick \"Edit\" button to choose records"};
constexpr TText NoSelBoardPrompt{"ValueSetConsts", "NoSelBoardPrompt", "\r\nSelect board(s) first"};
constexpr TText NoExtFile{"ValueSetConsts", "NoExtFile",
                          "\rFile is not loaded\r\rClick \"Browse\" button to load a file"};
constexpr TText EmptyExtFile{"ValueSetConsts", "EmptyExtFile", "\rFile is loaded\r\rNo records for the board exist"};
constexpr TText HasValueSetText{"ValueSetConsts", "HasValueSet", " Yes "};
constexpr TText BadValueSetFile{"ValueSetConsts", "BadValueSetFile", "Invalid data sets file format"};
constexpr TText NotXmlFile{"ValueSetConsts", "NotXmlFile",
                           "The data sets file \"%s\" can't be read: it has an XML error in line %d (%s)"};
constexpr TText ExtFileLoadResult{"ValueSetConsts", "ExtFileLoadResult", "%s file \"%s\""};
constexpr TText ExtFileLoadStats{"ValueSetConsts", "ExtFileLoadStats",
                                 "%d %[record;records] read, %d %[record;records] loaded."};
constexpr TText FileLoadError{"ValueSetConsts", "FileLoadError", "Error loading %s file \"%s\""};

constexpr QRgb MemoTextColor = 0xFF808080;
constexpr QRgb UnassignedBoardColor = 0xFF808080;
constexpr QRgb AssignedBoardColor = 0xFF000000;
constexpr char RootName[] = "datasets";

/// The caption of a set's file in the messages: "FileName" followed by the set's id, or the set's caption.
QString FileCaption(const TValueSet& set) {
  return Translate("ValueSetConsts", "FileName" + set.IdAsText(), set.Info().name);
}

QString BoardOf(const TVynRecord* row, const TVynColumn* board) {
  return board ? row->AsString(board) : QString();
}

/// The screen room that a dialog may grow into: four fifths of the height, a tenth kept free above and below.
int HeightLimit(const QWidget* form) {
  const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry().height() * 4 / 5 : form->height();
}

}  // namespace

TExtValueSets::TExtValueSets(TVynStore& store, const TValueSets& valueSets)
    : fStore(store), fValueSets(valueSets), fCounts(static_cast<std::size_t>(valueSets.Count())) {
  for (int index = 0; index < valueSets.Count(); ++index) Update(index);
}

void TExtValueSets::Update(int index) {
  TCount& count = fCounts.at(static_cast<std::size_t>(index));
  count = {};
  const auto* set = dynamic_cast<const TExternalValueSet*>(&fValueSets.GetByIndex(index));
  if (!set) return;
  const TVynTable& table = *fStore.Tables().GetTable(set->Info().table);
  const TVynColumn* board = table.Columns().Find("SECBOARD");
  for (const TVynRecord* row : table.Records()) {
    const QString id = BoardOf(row, board);
    if (id.isEmpty()) {
      ++count.common;
    } else {
      ++count.boards[id];
    }
  }
}

int TExtValueSets::BoardCount(int index, const QString& board) const {
  const TCount& count = fCounts.at(static_cast<std::size_t>(index));
  const auto found = count.boards.find(board);
  const int total = count.common + (found == count.boards.end() ? 0 : found->second);
  return total == 0 ? -1 : total;
}

bool LoadValueSetFromFile(QWidget* parent, TExternalValueSet& set, const QString& fileName, TVynStore& store,
                          bool alwaysReport) {
  const QString caption = FileCaption(set);
  try {
    const TValueSetLoadResult result = set.LoadFromFile(parent, fileName, store);
    const int loaded = store.Tables().GetTable(set.Info().table)->Records().Count();
    if (result.LinesRead > loaded || alwaysReport) {
      TTaskDialogInfo info{
          .popupParent = parent,
          .mainInstruction = ExtFileLoadResult(caption, fileName),
          .text = Format(Pluralize(ExtFileLoadStats(), {result.LinesRead, loaded}), result.LinesRead, loaded),
          .icon = result.LinesRead != loaded ? mtWarning : mtInformation,
          .buttons = {mrClose}};
      if (!result.Errors.isEmpty()) info.alwaysVisibleParameter = std::make_unique<TdpMemo>(result.Errors);
      TaskDialog(std::move(info));
    }
  } catch (const EAbort&) {
    throw;
  } catch (const std::exception& error) {
    MessageDlg(parent, FileLoadError(caption, fileName), mtError, {mrClose}, {.contentText = ExceptionMessage(error)});
    return false;
  }
  // Only a file that was read replaces the lists: a failed one leaves the user's choices as they were.
  set.Clear();
  if (set.Id() == vstBrokerRefs && set.Owner()) {
    if (TValueSet* clients = set.Owner()->GetSet(vstClientCodes)) {
      clients->ClearWholeList();
      clients->Clear(true);
    }
  }
  return true;
}

TdlgValueSets::TdlgValueSets(QObject* owner, const TValueSets& valueSets, TUlmarManager& manager, TVynStore& store,
                             const TVynParams& params)
    : TdlgBaseOkCancel(owner),
      fValueSets(std::make_unique<TValueSets>()),
      fManager(manager),
      fStore(store),
      fParams(params) {
  fValueSets->CopyFrom(valueSets);
  fValueSets->ClearModified();

  SetCaption("Data Sets");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  SetWidthLimit(DialogWidthLimit);
  HasValueSet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  BoardList->setColumnCount(2);
  BoardList->setHeaderHidden(true);
  BoardList->setRootIsDecorated(false);
  BoardList->setUniformRowHeights(true);
  BoardList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  BoardList->header()->setStretchLastSection(false);
  BoardList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  BoardList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  TabControl->setExpanding(false);
  TabControl->setDrawBase(true);
  Selected->SetOptions({tgoColLines, tgoRowLines, tgoHideFocus, tgoHideSort, tgoRowHilight, tgoColRibbon});
  new TDefaultGridStyler(Selected);
  InfoMemo->setReadOnly(true);
  InfoMemo->setEnabled(false);
  InfoMemo->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
  InfoMemo->hide();
  SetTextColor(InfoMemo, QColor::fromRgba(MemoTextColor));
  edFileName->setReadOnly(true);
  AutoLoad->setChecked(true);
  lcDefault->SetStyle(lcsDropDownList);
  for (QPushButton* button : {Edit, Clear, ClearCommands, Unload, DeleteDefault, Browse, Save, Load}) {
    button->setAutoDefault(false);
  }
  ClearCommands->setFixedWidth(ClearCommands->fontMetrics().horizontalAdvance(u'W') * 2);
  ClearBoard->setIcon(Images().Icon(imgRemove));
  ClearAll->setIcon(Images().Icon(imgDelete));
  ClearMenu->addActions({ClearBoard, ClearAll});

  OpenDlg->DefaultExt = "txt";
  OpenDlg->Filter = "CSV (comma-separated) (*.csv)|*.csv|Text files (tab-separated) (*.txt)|*.txt|All files (*.*)|*.*";
  OpenDlg->Title = "Load %s File";
  SaveValueSetsDlg->DefaultExt = "xml";
  SaveValueSetsDlg->Filter = "XML-files (*.xml)|*.xml|All files (*.*)|*.*";
  SaveValueSetsDlg->Title = "Save Data Sets";
  LoadValueSetsDlg->DefaultExt = "xml";
  LoadValueSetsDlg->Filter = SaveValueSetsDlg->Filter;
  LoadValueSetsDlg->Title = "Load Data Sets";

  InstallLayout(DefaultPanel, salvent::Row{Field(DefaultValue, salvent::Row{Grow(lcDefault), DeleteDefault})}, 0);
  InstallLayout(FilePanel, Column{Field(FileName, salvent::Row{Grow(edFileName), Browse}), Field(nullptr, AutoLoad)},
                0);
  const TLayoutItem boards = Column{salvent::Row{Boards, Stretch(), HasValueSet}, Grow(MinSize(BoardList, 24, 16))};
  const TLayoutItem content = Column{
      TabControl,
      Grow(salvent::Row{Grow(Column{SelectedValues, Grow(MinSize(Selected, 40, 10)), Grow(MinSize(InfoMemo, 40, 10))}),
                        Column{Space(SelectedValues->sizeHint().height()), Edit,
                               salvent::Row{Clear, Spaced(ClearCommands, 0)}, Unload, Stretch()}}),
      DefaultPanel, FilePanel};
  SetLayout(Column{Grow(salvent::Row{boards, Grow(content)}), Buttons{Save, Load, Stretch(), Ok, Cancel}});

  On(BoardList, &QTreeWidget::itemSelectionChanged, [this] { ShowValueSet(false); });
  On(BoardList, &QTreeWidget::itemDoubleClicked, [this] {
    if (Edit->isEnabled()) EditValueSet();
  });
  On(TabControl, &QTabBar::currentChanged, [this] {
    if (fShown) ShowValueSet(true);
  });
  On(Selected, &TVynGrid::OnDblClick, [this] {
    if (Edit->isEnabled()) EditValueSet();
  });
  WhenClicked(Edit, &TdlgValueSets::EditValueSet);
  WhenClicked(Clear, [this] {
    if (ExternalSet()) {
      UnloadExternalFile();
    } else {
      ClearValueSet();
    }
  });
  WhenClicked(ClearCommands, [this] { ClearMenu->exec(ClearCommands->mapToGlobal(QPoint(0, 0))); });
  On(ClearBoard, &QAction::triggered, &TdlgValueSets::ClearBoardValueSet);
  On(ClearAll, &QAction::triggered, &TdlgValueSets::ClearAllValueSets);
  WhenClicked(Unload, &TdlgValueSets::UnloadExternalFile);
  On(lcDefault, &TVynLookupCombo::textChanged, &TdlgValueSets::DefaultChanged);
  WhenClicked(DeleteDefault, [this] { lcDefault->SetKeyValue({}); });
  WhenClicked(Browse, &TdlgValueSets::LoadExternalFile);
  On(AutoLoad, &QCheckBox::toggled, [this](bool checked) {
    if (TExternalValueSet* set = ExternalSet(); set && !fCreatingViews) set->SetAutoLoad(checked);
  });
  WhenClicked(Save, &TdlgValueSets::SaveClick);
  WhenClicked(Load, &TdlgValueSets::LoadClick);
}

TdlgValueSets::~TdlgValueSets() = default;

void TdlgValueSets::Localize() {
  TdlgBaseOkCancel::Localize();
  FStrOpenDlgTitle = OpenDlg->Title;
  FStrSelectedTitle = SelectedValues->text();
  FStrMultiSelectedTitle = MultiSelected();
  FStrFileName = FileNameCaption();
  FStrNoSetPrompt = NoSetPrompt();
  FStrNoBoardPrompt = NoSelBoardPrompt();
  FStrNoExtFile = NoExtFile();
  FStrEmptyExtFile = EmptyExtFile();
  fStrHasValueSet = HasValueSetText();
}

void TdlgValueSets::FormCreate() {
  TdlgBaseOkCancel::FormCreate();
  if (fManager.SingleBoardMarket()) {
    for (QWidget* control : std::initializer_list<QWidget*>{Boards, BoardList, HasValueSet}) control->hide();
    ClearBoard->setVisible(false);
  }
  FBoards = fStore.Tables().GetTable("BOARDS")->Select("BOARDNAME", "SYS_USERSTATUS");
  const QString wanted = VarToStr(fParams.Get("VALUESET"));
  for (int index = 0; index < fValueSets->Count(); ++index) {
    const TValueSet& set = fValueSets->GetByIndex(index);
    if (const auto* external = dynamic_cast<const TExternalValueSet*>(&set)) {
      for (const QString& table : external->LinkedTables()) OpenTable(table);
    } else {
      OpenTable(set.Info().table);
    }
    TabControl->addTab(set.Info().name);
    if (set.IdAsText() == wanted) TabControl->setCurrentIndex(index);
  }
  const bool onlySecs = fValueSets->Count() == 1 && fValueSets->GetByIndex(0).Id() == vstSecs;
  BoardList->setSelectionMode(onlySecs ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  FExtValueSets = std::make_unique<TExtValueSets>(fStore, *fValueSets);

  {
    const QSignalBlocker blocker(BoardList);
    BoardList->clear();
    for (const TVynRecord* row : FBoards->Records()) {
      auto* item = new QTreeWidgetItem(BoardList, {row->AsString("BOARDNAME"), {}});
      item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    const QString board = VarToStr(fParams.Get("BOARDID"));
    for (int index = 0; index < BoardList->topLevelItemCount(); ++index) {
      if (fManager.SingleBoardMarket() || (!board.isEmpty() && BoardOfItem(index) == board)) {
        BoardList->topLevelItem(index)->setSelected(true);
        BoardList->setCurrentItem(BoardList->topLevelItem(index));
        break;
      }
    }
  }
  fShown = true;
  ShowValueSet(false);
}

void TdlgValueSets::DoShow() {
  TdlgBaseOkCancel::DoShow();
  const int rows = BoardList->topLevelItemCount();
  const int rowHeight = std::max(BoardList->fontMetrics().height() + 3, BoardList->sizeHintForRow(0));
  const int wanted = rowHeight * rows - BoardList->viewport()->height();
  if (BoardList->isVisible() && wanted > 0) {
    resize(width(), std::max(height(), std::min(height() + wanted, HeightLimit(this))));
  }
}

void TdlgValueSets::OpenTable(const QString& tableName) {
  ++fLoadTableCount;
  if (!fManager.LoadTable(tableName, {}, false, {this, [this](TKelmaJob& job) { BaseTableLoaded(job); }})) {
    --fLoadTableCount;
  }
}

void TdlgValueSets::BaseTableLoaded(const TKelmaJob& job) {
  --fLoadTableCount;
  const auto* load = dynamic_cast<const TKelmaLoadTableJob*>(&job);
  if (job.Success && load && load->TEAccessed && FCurrentTable && load->MessageName == FCurrentTable->Name()) {
    ShowValueSet(false);
  }
}

bool TdlgValueSets::CloseQuery() {
  // OK waits for the tables that were asked for, so that what is stored was chosen among all their rows.
  return fLoadTableCount <= 0 || fManager.State() != kcsConnected || ModalResult() == mrCancel;
}

QString TdlgValueSets::BoardOfItem(int index) const {
  return FBoards->Records()[index]->AsString("BOARDID");
}

void TdlgValueSets::GetSelectedBoards() {
  FSelectedBoards.clear();
  for (int index = 0; index < BoardList->topLevelItemCount(); ++index) {
    if (BoardList->topLevelItem(index)->isSelected()) FSelectedBoards << BoardOfItem(index);
  }
  FSelectedBoards.sort();
}

TExternalValueSet* TdlgValueSets::ExternalSet() const {
  return dynamic_cast<TExternalValueSet*>(FValueSet);
}

int TdlgValueSets::ChosenCount() const {
  return static_cast<int>(BoardList->selectedItems().size());
}

bool TdlgValueSets::Writable() const {
  return !Settings().Datasets().ReadOnly();
}

void TdlgValueSets::ShowValueSet(bool recount) {
  if (!fShown || fValueSets->Count() == 0) return;
  GetSelectedBoards();
  FValueSet = &fValueSets->GetByIndex(std::max(TabControl->currentIndex(), 0));
  FCurrentTable = fStore.Tables().GetTable(FValueSet->Info().table);
  CreateKeyColumns();
  if (recount) FExtValueSets->Update(TabControl->currentIndex());
  ConstructMergedValueList();
  UpdateLists();

  SelectedValues->setText(FSelectedBoards.size() > 1
                              ? Format(FStrMultiSelectedTitle, static_cast<int>(FSelectedBoards.size()))
                              : FStrSelectedTitle);
  Selected->setVisible(FSelectedListActive);
  InfoMemo->setVisible(!FSelectedListActive);
  if (!FSelectedListActive) {
    const TExternalValueSet* external = ExternalSet();
    if (FSelectedBoards.isEmpty()) {
      InfoMemo->setPlainText(FStrNoBoardPrompt);
    } else if (external) {
      InfoMemo->setPlainText(external->FileName().isEmpty() ? FStrNoExtFile : FStrEmptyExtFile);
    } else {
      InfoMemo->setPlainText(FStrNoSetPrompt);
    }
  }
  if (const TExternalValueSet* external = ExternalSet()) {
    FLocalizedExtFileName = FileCaption(*external);
    FileName->setText(Format(FStrFileName, FLocalizedExtFileName));
    edFileName->setText(external->FileName());
  }
  FilePanel->setVisible(FExternalValueSetMode);
  DefaultPanel->setVisible(FDefaultsListActive);

  CreateViews();
  UpdateTabImages();
  InvalidateBoardList();
}

void TdlgValueSets::CreateKeyColumns() {
  FKeyColumns = ValueSetKeyColumns(*FCurrentTable, FValueSet->Info().idFields);
  FBoardFilterFields = "SECBOARD," + FValueSet->Info().idFields.join(u',');
}

QString TdlgValueSets::GetRowKey(const TVynRecord* row) const {
  return ValueSetRowId(*row, FKeyColumns);
}

bool TdlgValueSets::FilterByBoards(const TVynRecord* row) const {
  if (FSelectedBoards.isEmpty()) return false;
  const QString board = row->AsString("SECBOARD");
  if (board.isEmpty() && ExternalSet()) return true;
  if (board != FSelectedBoards.first()) return false;
  if (FSelectedBoards.size() < 2) return true;
  std::vector<Variant> values(FKeyColumns.size() + 1);
  for (std::size_t index = 0; index < FKeyColumns.size(); ++index) {
    values[index + 1] = row->GetDataC(FKeyColumns[index]);
  }
  TVynView* all = row->Table()->GetDefaultView();
  for (const QString& other : FSelectedBoards.sliced(1)) {
    values[0] = other;
    if (all->Find(TVynValueSpan(values), FBoardFilterFields) < 0) return false;
  }
  return true;
}

bool TdlgValueSets::SelectedFilter(const TVynRecord* row) const {
  if (FValueSet->BoardDependent() && !FilterByBoards(row)) return false;
  return !FValueList || FValueList->Contains(GetRowKey(row));
}

TVynAcceptRecordEvent TdlgValueSets::BoardFilter() const {
  if (!FValueSet->BoardDependent()) return {};
  return [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && FilterByBoards(row); };
}

void TdlgValueSets::ConstructMergedValueList() {
  const TWaitCursor wait;
  FValueList.reset();
  FDefaultValue = Variant();
  bool noList = true;
  bool allExclude = true;
  bool sameDefault = true;
  for (const QString& board : FSelectedBoards) {
    const Variant value = FValueSet->Defaults().GetDefault(board);
    if (&board == &FSelectedBoards.first()) {
      FDefaultValue = value;
    } else if (!VarEqual(value, FDefaultValue)) {
      sameDefault = false;
    }
    if (const TValueList* list = FValueSet->Values().GetList(board)) {
      noList = false;
      allExclude = allExclude && list->ExcludeMode();
    }
  }
  if (!sameDefault) FDefaultValue = Variant();
  if (noList) return;

  FValueList = std::make_unique<TValueList>();
  FValueList->SetExcludeMode(allExclude);
  const TValueSetInfo& info = FValueSet->Info();
  const TVynViewPtr rows = FCurrentTable->Select(info.displayFields.join(u','), info.filter, BoardFilter());
  for (const TVynRecord* row : rows->Records()) {
    const QString id = GetRowKey(row);
    const bool inAll = std::ranges::all_of(FSelectedBoards, [&](const QString& board) {
      const TValueList* list = FValueSet->Values().GetList(board);
      return !list || list->Contains(id);
    });
    if (inAll) {
      FValueList->Include(id);
    } else if (FValueList->ExcludeMode()) {
      FValueList->Exclude(id);
    }
  }
}

void TdlgValueSets::UpdateLists() {
  FDefaultsListActive = FValueSet->HasDefaults();
  const TExternalValueSet* external = ExternalSet();
  FExternalValueSetMode = external != nullptr;
  if (external) {
    const int index = TabControl->currentIndex();
    FSelectedListActive =
        !external->FileName().isEmpty() && std::ranges::any_of(FSelectedBoards, [&](const QString& board) {
          return FExtValueSets->BoardCount(index, board) > 0;
        });
  } else {
    FSelectedListActive = FValueList != nullptr;
  }
}

void TdlgValueSets::CreateViews() {
  fCreatingViews = true;
  Selected->SetView(nullptr);
  lcDefault->SetListSource(nullptr);
  FSelectedView.reset();
  FDefaultsView.reset();
  const TValueSetInfo& info = FValueSet->Info();
  const bool chosen = !FSelectedBoards.isEmpty();
  if (FSelectedListActive && chosen) {
    FSelectedView = FCurrentTable->Select(
        info.displayFields.join(u','), info.filter,
        [this](TVynView*, TVynRecord* row, bool& accept) { accept = accept && SelectedFilter(row); });
    Selected->BatchLayout([&] {
      Selected->Columns().Clear();
      for (const QString& field : info.displayFields) Selected->Columns().Add(field);
      TTavroGridHeader header = Selected->Header();
      if (info.displayFields.size() > 1) {
        header.Options.Include(thoVisible);
      } else {
        header.Options.Exclude(thoVisible);
      }
      Selected->SetHeader(header);
    });
    Selected->SetView(FSelectedView.get());
    Selected->SetOption(tgoFitWidth, true);
  }
  if (FDefaultsListActive && chosen) {
    ListDefaultsOf(*lcDefault, info);
    if (FValueList) {
      lcDefault->SetListSource(FSelectedView.get());
    } else {
      FDefaultsView = FCurrentTable->Select(info.displayFields.join(u','), info.filter, BoardFilter());
      lcDefault->SetListSource(FDefaultsView.get());
    }
    const bool typed = DefaultIsTyped(*FValueSet);
    lcDefault->SetStyle(typed ? lcsDropDown : lcsDropDownList);
    TTextLimit::Set(lcDefault, typed ? 12 : 0);
    FitDefaultsList(*lcDefault);
  }
  lcDefault->SetKeyValue(FDefaultValue);
  if (const TExternalValueSet* external = ExternalSet()) AutoLoad->setChecked(external->AutoLoad());
  fCreatingViews = false;
}

int TdlgValueSets::TabImageIndex(int tab) const {
  const TValueSet& set = fValueSets->GetByIndex(tab);
  const bool external = dynamic_cast<const TExternalValueSet*>(&set) != nullptr;
  const auto counts = [&](const QString& board) {
    if (!set.Defaults().GetDefault(board).IsEmpty()) return true;
    return external ? FExtValueSets->BoardCount(tab, board) >= 0 : set.Values().GetList(board) != nullptr;
  };
  const auto count = std::ranges::count_if(FSelectedBoards, counts);
  if (count == 0) return 0;
  return count == FSelectedBoards.size() ? 2 : 1;
}

void TdlgValueSets::UpdateTabImages() {
  static const QIcon pictures[] = {LoadIcon("data-set-none"), LoadIcon("data-set-some"), LoadIcon("data-set-all")};
  for (int tab = 0; tab < TabControl->count(); ++tab) TabControl->setTabIcon(tab, pictures[TabImageIndex(tab)]);
}

bool TdlgValueSets::BoardHasAssignedDataSet(const QString& board) const {
  for (int index = 0; index < fValueSets->Count(); ++index) {
    const TValueSet& set = fValueSets->GetByIndex(index);
    if (set.Values().GetList(board) || !set.Defaults().GetDefault(board).IsEmpty()) return true;
    if (dynamic_cast<const TExternalValueSet*>(&set) && FExtValueSets->BoardCount(index, board) > 0) return true;
  }
  return false;
}

void TdlgValueSets::InvalidateBoardList() {
  const int tab = TabControl->currentIndex();
  for (int index = 0; index < BoardList->topLevelItemCount(); ++index) {
    QTreeWidgetItem* item = BoardList->topLevelItem(index);
    const QString board = BoardOfItem(index);
    const QRgb color = BoardHasAssignedDataSet(board) ? AssignedBoardColor : UnassignedBoardColor;
    for (int column : {0, 1}) item->setForeground(column, QColor::fromRgba(color));
    int number = -1;
    bool marked = false;
    if (ExternalSet()) {
      number = FExtValueSets->BoardCount(tab, board);
      marked = number >= 0;
    } else if (const TValueList* list = FValueSet->Values().GetList(board)) {
      number = list->ExcludeMode() ? -1 : list->Count();
      marked = true;
    }
    item->setText(1, marked ? Format(fStrHasValueSet, number) : QString());
  }
}

void TdlgValueSets::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  if (!FValueSet) return;
  const int n = ChosenCount();
  const bool chosen = n > 0;
  const bool writable = Writable();
  const bool external = ExternalSet() != nullptr;
  const bool hasFile = !edFileName->text().isEmpty();
  SelectedValues->setEnabled(chosen);
  Selected->setEnabled(chosen && (FValueList || external));
  DefaultValue->setEnabled(chosen && writable);
  lcDefault->setEnabled(chosen && writable);
  DeleteDefault->setEnabled(!VarToStr(lcDefault->KeyValue()).isEmpty() && writable);
  Edit->setEnabled(chosen && writable && !external && (!FValueSet->BoardDependent() || n == 1));
  Clear->setEnabled((chosen && writable && FValueList) || (external && hasFile));
  ClearBoard->setEnabled(chosen && writable);
  for (QWidget* control : std::initializer_list<QWidget*>{FileName, edFileName, Browse}) control->setEnabled(writable);
  AutoLoad->setEnabled(writable && hasFile);
  Unload->setEnabled(writable && hasFile);
  Ok->setEnabled(writable && !FindRefusedBox(this));
  Load->setEnabled(writable);
  Unload->setVisible(external && writable);
  Clear->setVisible(!external && writable);
  ClearCommands->setVisible(!external && writable);
}

bool TdlgValueSets::KeyDown(const TKeyStroke& stroke) {
  if (BoardList->hasFocus() && CtrlAPressed(stroke.key, stroke.modifiers) &&
      BoardList->selectionMode() == QAbstractItemView::ExtendedSelection) {
    BoardList->selectAll();
    return true;
  }
  if (edFileName->hasFocus() && !stroke.modifiers &&
      (stroke.key == Qt::Key_Delete || stroke.key == Qt::Key_Backspace)) {
    if (Unload->isEnabled()) UnloadExternalFile();
    return true;
  }
  return TdlgBaseOkCancel::KeyDown(stroke);
}

void TdlgValueSets::EditValueSet() {
  TOwned<TdlgValueSetEdit> editor;
  try {
    editor = CreateValueSetEditor(this, *fValueSets, *FValueSet);
  } catch (const EAbort&) {
    return;
  }
  std::unique_ptr<TValueList> values;
  if (FValueList) {
    values = std::make_unique<TValueList>();
    values->Assign(*FValueList);
  }
  const TValueSetInfo& info = FValueSet->Info();
  editor->Setup(FCurrentTable->Select(info.displayFields.join(u','), info.filter, BoardFilter()), *FValueSet,
                FSelectedBoards, std::move(values), !FSelectedListActive, FDefaultValue);
  if (editor->ShowModal() != mrOk) return;
  const Variant defaultValue = editor->GetDefaultValue();
  for (const QString& board : FSelectedBoards) {
    FValueSet->Values().SetList(board, editor->Values());
    FValueSet->Defaults().SetDefault(board, defaultValue);
    FValueSet->CheckDefault(board);
  }
  ShowValueSet(false);
}

void TdlgValueSets::ClearValueSet() {
  for (const QString& board : FSelectedBoards) FValueSet->Values().SetList(board, nullptr);
  ShowValueSet(false);
}

void TdlgValueSets::ClearBoardValueSet() {
  for (const QString& board : FSelectedBoards) ClearBoardLists(board);
  ShowValueSet(false);
}

void TdlgValueSets::ClearAllValueSets() {
  for (int row = 0; row < FBoards->Records().Count(); ++row) ClearBoardLists(BoardOfItem(row));
  ShowValueSet(false);
}

void TdlgValueSets::ClearBoardLists(const QString& board) {
  for (int index = 0; index < fValueSets->Count(); ++index)
    fValueSets->GetByIndex(index).Values().SetList(board, nullptr);
}

void TdlgValueSets::DefaultChanged() {
  if (fCreatingViews || !FValueSet) return;
  const Variant value = DefaultIn(*lcDefault);
  FDefaultValue = VarToStr(value).isEmpty() ? Variant() : value;
  for (const QString& board : FSelectedBoards) FValueSet->Defaults().SetDefault(board, FDefaultValue);
  UpdateTabImages();
  InvalidateBoardList();
}

void TdlgValueSets::LoadExternalFile() {
  TExternalValueSet* set = ExternalSet();
  if (!set) return;
  OpenDlg->Title = Format(FStrOpenDlgTitle, FLocalizedExtFileName);
  const QFileInfo current(set->FileName());
  OpenDlg->InitialDir = set->FileName().isEmpty() ? QString() : current.absolutePath();
  OpenDlg->FileName = current.fileName();
  if (!OpenDlg->Execute()) return;
  if (LoadValueSetFromFile(this, *set, OpenDlg->FileName, fStore, true)) {
    edFileName->setText(OpenDlg->FileName);
    set->SetFileName(OpenDlg->FileName);
  }
  FExtValueSets->Update(TabControl->currentIndex());
  ShowValueSet(false);
}

void TdlgValueSets::UnloadExternalFile() {
  TExternalValueSet* set = ExternalSet();
  if (!set || set->FileName().isEmpty()) return;
  set->Unload(fStore);
  set->SetFileName({});
  lcDefault->SetKeyValue({});
  edFileName->clear();
  FExtValueSets->Update(TabControl->currentIndex());
  ShowValueSet(false);
}

void TdlgValueSets::SaveClick() {
  if (SaveValueSetsDlg->Execute()) SaveToFile(SaveValueSetsDlg->FileName);
}

void TdlgValueSets::LoadClick() {
  if (LoadValueSetsDlg->Execute()) LoadFromFile(LoadValueSetsDlg->FileName);
}

void TdlgValueSets::SaveToFile(const QString& fileName) {
  // Saving a collection marks it unchanged; the working copy must still tell its caller what the user changed.
  TValueSets copy;
  copy.CopyFrom(*fValueSets);
  const TXmlNode root = TXmlNode::Create(RootName);
  copy.Save(root);
  WriteFile(fileName, QByteArray("\xEF\xBB\xBF") + XmlToBytes(root));
}

void TdlgValueSets::LoadFromFile(const QString& fileName) {
  TXmlNode root;
  try {
    root = LoadXmlFile(fileName);
  } catch (const EXmlSyntaxError& error) {
    throw Exception(NotXmlFile(fileName, error.Line, XmlSyntaxReason(error)));
  }
  if (!root || root.Name() != RootName) {
    MessageDlg(this, BadValueSetFile(), mtError, {mrClose});
    return;
  }
  TValueSets loaded;
  loaded.CopyFrom(*fValueSets);
  loaded.Load(root);
  fValueSets->CopyFrom(loaded);
  for (int index = 0; index < fValueSets->Count(); ++index) {
    auto* set = dynamic_cast<TExternalValueSet*>(&fValueSets->GetByIndex(index));
    if (!set) continue;
    if (set->FileName().isEmpty() || !LoadValueSetFromFile(this, *set, set->FileName(), fStore, false)) {
      set->Clear();
      fStore.Tables().GetTable(set->Info().table)->Clear();
    }
    FExtValueSets->Update(index);
  }
  ShowValueSet(false);
}

void TdlgValueSets::BeforeDestruction() {
  Selected->SetView(nullptr);
  lcDefault->SetListSource(nullptr);
  FSelectedView.reset();
  FDefaultsView.reset();
  FBoards.reset();
  TdlgBaseOkCancel::BeforeDestruction();
}

}  // namespace salvent
