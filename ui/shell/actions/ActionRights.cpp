#include "ui/shell/actions/ActionRights.h"

#include <algorithm>

#include "engine/UlmarManager.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"
#include "ui/framework/menus/MenuUtils.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {
namespace {

/// Lets through only the rows that the user has selected.
void FilterByUserStatus(TVynAccept& filter, TVynTable* table) {
  const TVynColumn* status = table->Columns().GetName("SYS_USERSTATUS");
  filter.OnAccept = [status](TVynView*, TVynRecord* row, bool& accept) { accept = row->AsBoolean(status); };
  filter.SetTable(table);
  filter.SetEnabled(true);
}

void ShowDialogsOf(TVynMarketType market) {
  for (const auto& form : Forms()) {
    if (auto* dialog = qobject_cast<TdlgBaseTransaction*>(form.data())) {
      dialog->setVisible(dialog->GetMarketType() == mktAnything || dialog->GetMarketType() == market);
    }
  }
}

}  // namespace

TActionRights::TActionRights(TfmBaseMain& main) : TShellModule(main) {
  Main.MDIManager().OnGetBoardVisible = [&sessions = Main.UlmarManager()](TVynMarketType market) {
    return market == mktAnything || (sessions.Market() && sessions.MarketType().Has(market));
  };
}

void TActionRights::Grant(const QString& role, TVynMarketTypes markets, std::int64_t orderMethods) {
  const bool online = Main.HasSessionData();
  for (const TActionList* list : Main.BroadcastManager().ActionLists()) {
    for (TAction* action : list->Actions()) {
      if (!AccessManager().Sensitive(action)) continue;
      action->setVisible(online && AccessManager().Accessible(action, role, markets, orderMethods));
    }
  }
  Main.BroadcastManager().Broadcast(TGrantActionPermissionsBroadcast(online));
  UpdateMenus(role);
}

void TActionRights::UpdateMenus(const QString& role) {
  for (const QAction* item : Main.MainMenu->actions()) {
    if (item->menu()) UpdateSubMenu(item->menu());
  }

  const auto hide = [this](const char* menu) { Main.Menu(menu).menuAction()->setVisible(false); };
  const bool hasRole = !role.isEmpty();
  if (!Main.Behaves(ibControlActionsMenu))
    hide(hasRole && AccessManager().MemberOf("Admins") ? "ActionMenu" : "AdminMenu");
  const bool classic =
      hasRole && (Settings().Profile().SimpleTablesMenu || AccessManager().MemberOf("ClassicTableMenu"));
  hide(classic ? "TableMenu" : "ClassicTableMenu");

  QMenu* panelMenu = &Main.Menu("StatusPanelMenu");
  Main.SysTime->PopupMenu = UpdateSubMenu(panelMenu) ? panelMenu : nullptr;
  for (const QToolBar* toolbar : Main.dkTop->findChildren<QToolBar*>()) ReduceMenuSeparators(toolbar);
}

void TActionRights::UpdateActionPermissions(bool force) {
  if (force || !fLastRole.isEmpty())
    Main.GrantActionPermissions(fLastRole, fLastMarket, AvailableOrderMethods(fLastMarket));
}

void TActionRights::SwitchCurrentMarket(bool reset) {
  const QString role = AccessManager().UserRoleSafe();
  if (role.isEmpty()) return;
  if (reset) {
    fLastMarket = mktAnything;
    fLastRole.clear();
    return Main.UpdateCurrentMarket();
  }

  const TVynMarketType market = Main.GetCurrentMarket();
  if (Main.MDIManager().Status() != mdiRegular || (market == fLastMarket && role == fLastRole)) return;
  const bool hadMarket = std::exchange(fLastMarket, market) != mktAnything;
  fLastRole = role;
  Main.ModifyMainFormCaption(true);
  ShowDialogsOf(market);
  Main.UpdateCurrentMarket();
  if (hadMarket) Main.NotifySettingsChanged();
}

QChar TActionRights::GetInstrumentType(const IVynDisplay* display) const {
  const auto* browser = dynamic_cast<const IVynBrowser*>(display);
  const TVynRecord* security = browser ? Main.FindSecurity(browser->GetCurrent()) : nullptr;
  if (!security && display && display->GetContext()) security = Main.FindSecurity(display->GetContext()->GetParams());
  return Main.GetSecInstrType(security);
}

std::int64_t TActionRights::AvailableOrderMethods(TVynMarketType market) const {
  return Main.HasSessionData() ? UlmarManager().Market()->GetAvailableOrderMethods(market) : 0;
}

bool TActionRights::HasAnyOrderMethod(const IVynDisplay* display, std::int64_t mask) {
  return display && (display->GetMethods() & mask) != 0;
}

bool TActionRights::HasAnyOrderMethod(const TVynParams& params, std::int64_t mask) {
  return (UlmarManager().Market()->GetBoardOrderMethods(&params) & mask) != 0;
}

bool TActionRights::HasAnyOrderMethod(const TVynRecord* row, std::int64_t mask) {
  return (UlmarManager().Market()->GetBoardOrderMethods(row) & mask) != 0;
}

void TActionRights::SetupActionOptions() {
  auto* schedule = qobject_cast<TVynBrowseAction*>(Main.FindAction("TradeTime"));
  if (!schedule) return;
  const TAction* remove = Main.FindAction("AdminTimeReset");
  const bool mayRemove = remove && AccessManager().Accessible(remove);
  schedule->Options.Set(boMultiSelect, mayRemove);
  schedule->Options.Set(boRowHilight, !mayRemove);
}

void TActionRights::SessionOpening() {
  FilterByUserStatus(fBoardsFilter, UlmarManager().NeedVynTable("BOARDS"));
  if (!Main.Behaves(ibNoMarkets)) FilterByUserStatus(fMarketFilter, UlmarManager().NeedVynTable("MARKETS"));
}

void TActionRights::OnKelmaStoreReset(TVynStore&) {
  for (TVynAccept* filter : {&fBoardsFilter, &fMarketFilter}) {
    filter->SetEnabled(false);
    filter->SetTable(nullptr);
  }
}

}  // namespace salvent
