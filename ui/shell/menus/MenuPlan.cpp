#include "ui/shell/menus/MenuPlan.h"

#include <algorithm>

#include "platform/Exceptions.h"

namespace salvent {

TMenuPlan TMenuPlan::Standard() {
  TMenuPlan plan;
  plan.fMenus = {
      {"MainMenu",
       {},
       {"SessionMenu", "ViewMenu", "TableMenu", "ClassicTableMenu", "ActionMenu", "AdminMenu", "QueryMenu", "DataMenu",
        "Plugins", "ToolsMenu", "WinMenu", "HelpMenu"}},

      {"SessionMenu",
       "&Session",
       {"Connect", "Disconnect", "-", "ChangePwd", "ServerInfo", "TransLog", "-", "SaveSessionSnapshot", "-", "Quit"}},

      {"ViewMenu",
       "&View",
       {"ToolbarsMenu", "-", "NewSheet", "-", "NextSheet", "PrevSheet", "FirstSheet", "LastSheet", "BackSheet", "-",
        "Full_Screen"}},
      {"ToolbarsMenu", "&Toolbars", {}},

      {"TableMenu",
       "&Table",
       {"Secs", "-", "MarketDataMenu", "ParticipantsMenu", "ClearingMenu", "-", "BCMessages", "Schedule"}},
      {"MarketDataMenu",
       "Market &Data",
       {"AllTrades", "Boards", "Currs", "-", "TradeTime", "TradingStatuses", "-", "FoundSecurities"}},
      {"ParticipantsMenu", "Part&icipants", {"Firms"}},
      {"ClearingMenu", "&Clearing", {"RiskFirms"}},
      {"ClassicTableMenu",
       "&Table",
       {"Secs", "AllTrades", "-", "Boards", "Currs", "TradeTime", "TradingStatuses", "FoundSecurities", "-", "Firms",
        "RiskFirms", "-", "BCMessages", "Schedule"}},

      {"ActionMenu", "&Action", {"OrderPacket", "SaveToPacket", "AcceptPacket", "-", "MessageView", "SendMsg"}},
      {"AdminMenu",
       "&Admin",
       {"AdminTimeMenu", "AdminFirmIpAddr", "AdminFirmLimitExt", "-", "SendMsg", "AdminMsgPacket"}},
      {"AdminTimeMenu",
       "&Trading Schedule",
       {"AdminTimeSet", "AdminTimeEdit", "AdminTimeChangeTime", "AdminTimeConfirm", "AdminTimeReset", "-",
        "AdminTimeSecNormal", "AdminTimeSecClose"}},
      {"QueryMenu", "&Query", {"BoardTotals", "SecTotals", "-", "OneOrderInfo", "ViewPurgedOrders"}},

      {"DataMenu",
       "&Data",
       {"CopyGroup", "SaveMenu", "-", "TableFind", "-", "FilterBuilder", "FilterColumn", "FilterActive", "-",
        "CheckMark"}},
      {"SaveMenu", "&Save", {"ExportToFile", "ExportToClipboard"}},
      {"CheckMark", "&Mark With", {}},

      {"Plugins", "&Plugins", {}},

      {"ToolsMenu",
       "Too&ls",
       {"AlertsMenu", "ValidationMenu", "-", "ExcludeSecsFromValueSet", "IncludeSecsInValueSet", "EditValueSets",
        "UseValueSets", "-", "FirmFilterList", "FilterByFirm", "-", "DesktopLoad", "DesktopSave", "SetupSheets", "-",
        "ExploreVyn", "MakeActionsList", "-", "Preferences"}},
      {"AlertsMenu", "&Alerts", {"AlertAppend", "Alerts", "AlertLog"}},
      {"ValidationMenu", "Order &Validation Parameters ", {"ValidationSetup", "ValidationView"}},

      {"WinMenu",
       "&Window",
       {"CopyWindow", "MoveToSheet", "AlwaysOnTop", "-", "ArrangeMenu", "CloseWindow", "-", "SetupStyles"}},
      {"MoveToSheet", "&Move to Sheet", {}},
      {"ArrangeMenu", "&Arrange Windows", {"TileWindows", "CascadeWindows", "-", "RearrangeWindows"}},

      {"HelpMenu", "&Help", {"HelpContents", "HelpSupport", "-", "HelpAbout"}},

      {"StandardToolbar",
       {},
       {"Connect", "Disconnect", "-", "Secs", "AllTrades", "BCMessages", "TransLog", "-", "TableFind", "FilterBuilder",
        "FilterColumn", "-", "DesktopSave", "Preferences"}},
      {"SheetsToolbar", {}, {"SetupSheets", "GoToWindow", "BackSheet"}},

      {"ToolbarPopup", {}, {}},
      {"SheetsPopup", {}, {"NewSheet", "SetupSheets"}},
      {"StatusPanelMenu", {}, {"ServerInfo"}},
  };
  return plan;
}

void TMenuPlan::Prepend(const QString& menu, const QStringList& items) {
  QStringList& present = ItemsOf(menu);
  present = items + present;
}

void TMenuPlan::Append(const QString& menu, const QStringList& items) {
  ItemsOf(menu) += items;
}

void TMenuPlan::InsertAfter(const QString& menu, const QString& item, const QStringList& items) {
  QStringList& present = ItemsOf(menu);
  const qsizetype position = present.indexOf(item) + 1;
  present = present.first(position) + items + present.sliced(position);
}

void TMenuPlan::Remove(const QString& menu, const QStringList& items) {
  QStringList& present = ItemsOf(menu);
  for (const QString& item : items) present.removeAll(item);
}

QStringList& TMenuPlan::ItemsOf(const QString& menu) {
  const auto found = std::ranges::find(fMenus, menu, &TMenu::name);
  if (found == fMenus.end()) throw Exception(QString("The menu plan has no \"%1\"").arg(menu));
  return found->items;
}

}  // namespace salvent
