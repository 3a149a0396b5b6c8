#include "ui/shell/commands/DataCommands.h"

#include "engine/UlmarManager.h"
#include "engine/executor/QelExecutor.h"
#include "foundation/translation/Texts.h"
#include "settings/valuesets/SecurityMarks.h"
#include "store/criteria/VynFilter.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/framework/menus/MenuItems.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

constexpr TText NoFilterSet{"NoFilterSet",
                            "The table has no filter to switch on: set one first by Filter... or Column Filter... "
                            "(Ctrl+G) in the Data menu."};

constexpr int NoMark = -100;
constexpr QChar FirstMark = u'A';

/// Puts the mark on the row, or takes it off; the row stays in the edit that it was in.
void WriteMark(TVynRecord* row, const Variant& mark) {
  if (row->RowState() == TVynRecordState::rsRegular) {
    row->Modify([&] { row->SetDataN("SYS_CHECKMARK", mark); });
  } else {
    row->SetDataN("SYS_CHECKMARK", mark);
  }
}

}  // namespace

TDataCommands::TDataCommands(TfmBaseMain& main) : TShellModule(main) {
  DeclareFilters();
  DeclareRefresh();
}

void TDataCommands::DeclareFilters() {
  const auto whileSessionWindows = [this](TAction& action) { action.setVisible(Main.HasSessionData()); };
  Command(
      "FilterBuilder", {.caption = "&Filter...", .category = "Data", .image = imgFilter},
      [this] {
        if (TfrBaseBrowse* browse = ActiveBrowse()) browse->ShowTableFilter();
      },
      [=, this](TAction& action) {
        whileSessionWindows(action);
        action.setEnabled(ActiveBrowser() && ActiveBrowser()->GetDataSet());
      });
  Command(
      "FilterColumn",
      {.caption = "C&olumn Filter...", .category = "Data", .image = imgColumnFilter, .shortcut = "Ctrl+G"},
      [this] {
        if (TfrBaseBrowse* browse = ActiveBrowse()) browse->ShowFieldFilter(browse->GetFocused());
      },
      [=, this](TAction& action) {
        whileSessionWindows(action);
        const IVynBrowser* browser = ActiveBrowser();
        const IVynBrowseContext* context = browser ? browser->GetBrowseContext() : nullptr;
        action.setEnabled(context && !context->GetOptions().Has(boNoFilters) && browser->GetFocused().x() >= 0 &&
                          browser->CanFilter(nullptr));
      });
  Command(
      "FilterActive", {.caption = "Filter &Active", .category = "Data", .shortcut = "Ctrl+Space"},
      [this] {
        IVynBrowser* browser = ActiveBrowser();
        if (IVynBrowseContext* context = browser ? browser->GetBrowseContext() : nullptr) {
          TVynFilter& filter = context->GetFilter();
          filter.SetActive(!filter.Active());
        }
      },
      [=, this](TAction& action) {
        whileSessionWindows(action);
        const IVynBrowser* browser = ActiveBrowser();
        IVynBrowseContext* context = browser ? browser->GetBrowseContext() : nullptr;
        if (context && context->GetFilter().Filled()) {
          action.setEnabled(true);
        } else if (context && !context->GetOptions().Has(boMultiSelect)) {
          action.Refuse(NoFilterSet);
        } else {
          // Where rows are marked, Ctrl+Space marks the current one: the key has done something.
          action.setEnabled(false);
        }
        action.SetChecked(context && context->GetFilter().Active());
      });
  Command(
      "TableFind", {.caption = "F&ind...", .category = "Data", .image = imgFind, .shortcut = "Ctrl+F"},
      [this] {
        if (TfrBaseBrowse* browse = ActiveBrowse()) browse->ColumnSearch();
      },
      [=, this](TAction& action) {
        whileSessionWindows(action);
        action.setEnabled(ActiveBrowser() && ActiveBrowser()->GetCurrent());
      });
}

void TDataCommands::DeclareRefresh() {
  Command(
      "RefreshTable", {.caption = "&Refresh", .category = "Data", .image = imgRefresh, .shortcut = "F5"},
      [this] {
        IVynBrowseContext* context = RefreshableContext();
        TVynTable* table = context ? context->GetTableToLoad() : nullptr;
        if (!table) return;
        TQelClient& session = UlmarManager().GetSession(context->GetStore()->Name());
        session.Executor().LoadTable(table->Name(), {.params = &context->GetParams(), .loadType = tltReload});
      },
      [this](TAction& action) { action.setEnabled(RefreshableContext() != nullptr); });
}

void TDataCommands::FormCreate() {
  CheckMark = &Main.Menu("CheckMark");
  CheckMark->OnPopup = [this] { CheckMarkPopup(); };
}

IVynBrowser* TDataCommands::ActiveBrowser() const {
  return Main.GetActiveBrowser();
}

TfrBaseBrowse* TDataCommands::ActiveBrowse() const {
  return dynamic_cast<TfrBaseBrowse*>(ActiveBrowser());
}

IVynBrowseContext* TDataCommands::RefreshableContext() const {
  if (!Main.AllowedToOpenTables()) return nullptr;
  const PVynContext context = Main.GetActiveContext();
  auto* browse = dynamic_cast<IVynBrowseContext*>(context.get());
  if (!browse || !browse->GetStore() || !UlmarManager().FindStore(browse->GetStore())) return nullptr;
  const TVynBrowseOptions options = browse->GetOptions();
  return options.Has(boRefreshable) && !options.Has(boNoLoadTable) ? browse : nullptr;
}

// Marks.

TVynTable* TDataCommands::SecuritiesTable() const {
  return Main.MainStore().Tables().Find(Main.BrowseAction("Secs").Table);
}

bool TDataCommands::ShowsSecurities() const {
  return MatchBrowser(ActiveBrowser(), {&Main.BrowseAction("Secs")});
}

void TDataCommands::UpdateActions() {
  if (!CheckMark) return;
  const bool visible = Main.HasSessionData() && ShowsSecurities();
  if (!visible) {
    CheckMark->clear();
  } else if (CheckMark->isEmpty()) {
    CheckMarkPopup();
  }
  CheckMark->menuAction()->setVisible(visible);
  CheckMark->menuAction()->setEnabled(visible && MultiRecOpEnabled(ActiveBrowser(), true));
}

void TDataCommands::CheckMarkPopup() {
  CheckMark->clear();
  const TVynTable* marks = Main.MainStore().Tables().Find("ENUM_CHECKMARK");
  if (!marks) return;
  const int count = marks->Records().Count();
  int position = 0;
  for (const TVynRecord* row : marks->Records()) {
    const bool last = ++position == count;
    if (last) CheckMark->addSeparator();
    const int tag = last ? NoMark : position - 1;
    QAction* item = CheckMark->addAction(row->AsString("DESCRIPTION"));
    if (tag >= 0) item->setIcon(Images().Icon(imgMarkRed + tag));
    Connect(item, &QAction::triggered, item, [this, tag] { MarkSecurities(tag); });
  }
}

void TDataCommands::MarkSecurities(int mark) {
  IVynBrowser* browser = ActiveBrowser();
  if (!browser) return;
  const Variant value = mark < 0 ? Variant(Null) : Variant(QString(QChar(FirstMark.unicode() + mark)));
  if (const TVynGridBookmarks* selection = browser->GetSelection(); selection && selection->Count() > 0) {
    const TWaitCursor wait;
    TVynTable* table = selection->GetItem(0)->Table();
    table->FreezeControls();
    const auto unlock = qScopeGuard([table] { table->UnlockControls(); });
    // The marks move the rows of a window sorted by them, and with them the selection.
    std::vector<TVynRecord*> rows;
    for (int index = 0; index < selection->Count(); ++index) rows.push_back(selection->GetItem(index));
    for (TVynRecord* row : rows) WriteMark(row, value);
  } else if (TVynRecord* row = browser->GetCurrent()) {
    WriteMark(row, value);
  }
  if (TfrBaseBrowse* browse = ActiveBrowse()) browse->ShowCheckMarkColumn();
  Main.NotifySettingsChanged();
}

void TDataCommands::SetupSecurityMark(TVynRecord* row) const {
  const TSecurityPropertyList& config = Main.SecurityConfig();
  const QString mark =
      config.Count() == 0 ? QString() : config.CheckMark(row->AsString("SECBOARD"), row->AsString("SECCODE"));
  if (!mark.isEmpty()) {
    WriteMark(row, mark);
  } else if (!row->GetIsNullN("SYS_CHECKMARK")) {
    WriteMark(row, Variant(Null));
  }
}

void TDataCommands::UpdateSecurityMarks() const {
  TVynTable* securities = SecuritiesTable();
  if (!securities || !securities->Columns().Find("SYS_CHECKMARK")) return;
  securities->FreezeControls();
  const auto unlock = qScopeGuard([securities] { securities->UnlockControls(); });
  for (TVynRecord* row : securities->Records()) SetupSecurityMark(row);
}

}  // namespace salvent
