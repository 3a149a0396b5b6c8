#include "plugins/rfs/RfsModule.h"

#include <QMenu>

#include "engine/UlmarManager.h"
#include "engine/executor/QelExecutor.h"
#include "engine/overlay/XmlResources.h"
#include "foundation/translation/Texts.h"
#include "plugins/rfs/RfsFormat.h"
#include "settings/access/AccessManager.h"
#include "settings/connections/TransportDefaults.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"

namespace salvent {
namespace {

constexpr TText ModuleName{"RFS", "ModuleName", "RFS service"};
constexpr TText ModuleDescription{"RFS", "ModuleDescription", "Request for Stream FX service"};
constexpr TText ModuleMenuCaption{"RFS", "ModuleMenuCaption", "RFS"};

constexpr TVynActionRoles R8 = {apTechAdmin,   apDavuzi,      apClearingAdmin, apRegDavuzi,
                                apCentralBank, apFirmManager, apTrader,        apMarketWatch};
constexpr TVynActionRoles RS = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi, apCentralBank, apMarketWatch};
constexpr TVynActionRoles RA = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi};
constexpr TVynActionRoles R3 = {apTechAdmin, apDavuzi, apRegDavuzi};
constexpr TVynActionRoles RF = {apFirmManager, apTrader};
constexpr TVynActionRoles RW = {apTechAdmin, apDavuzi, apRegDavuzi, apFirmManager, apTrader};
constexpr TVynActionRoles RfsDavuzi = {apTechAdmin, apDavuzi, apRegDavuzi, apMarketWatch};

constexpr TVynBrowseOptions BK = {boKeepOnLast, boRowHilight, boLateBinding};
constexpr TVynBrowseOptions B2 = {boRowHilight, boLateBinding};
constexpr TVynBrowseOptions BR = {boRowHilight, boNoStore, boLateBinding};

TmdlRFS* gModule = nullptr;

}  // namespace

void RegisterRfs() {
  RegisterXMLResource("TEConfiguration20", ":/overlays/TEConfiguration20.xml");
  RegisterRfsFormats();
}

TmdlRFS* TmdlRFS::Instance() {
  return gModule;
}

TmdlRFS::~TmdlRFS() {
  fStorage.reset();
  if (gModule == this) gModule = nullptr;
}

TmdlRFS::TmdlRFS(QObject* owner) : TmdlBasePlugin(owner) {
  gModule = this;
  ctxAuctions = Group("ctxAuctions");
  ctxQuotes = Group("ctxQuotes");
  ctxFirms = Group("ctxFirms");
  ctxUsers = Group("ctxUsers");
  ctxSecs = Group("ctxSecs");
  ctxTradeTime = Group("ctxTradeTime");

  const auto table = [this](const char* name, TContextInfo info, TBrowseInfo browse) {
    info.market = mktCurrency;
    if (info.category.isEmpty()) info.category = "Tables";
    browse.store = "RFS";
    return Browse(name, info, browse);
  };
  RfsIncomingAuctions = table("RfsIncomingAuctions",
                              {.caption = "Active RFS Auctions",
                               .params = {{.name = "STATUS", .value = "A", .visible = false},
                                          {.name = "USERID", .value = "%%USERID", .relation = prNE, .visible = false}},
                               .roles = RF},
                              {.table = "AUCTIONS", .order = "STARTTIME", .options = BK, .actions = ctxAuctions});
  RfsMyAuctions = table("RfsMyAuctions",
                        {.caption = "Initiated RFS Auctions",
                         .params = {{.name = "FIRMID", .value = "%%FIRMID", .options = {poFirmId}, .visible = false}},
                         .roles = RF},
                        {.table = "AUCTIONS", .order = "STARTTIME", .options = BK, .actions = ctxAuctions});
  RfsAllAuctions = table("RfsAllAuctions", {.caption = "RFS Auctions", .roles = R8},
                         {.table = "AUCTIONS", .order = "STARTTIME", .options = BK, .actions = ctxAuctions});
  RfsQuotebook =
      table("RfsQuotebook",
            {.caption = "RFS Quotebook",
             .params = {{"AUCTIONID", "%AUCTIONID"}},
             .roles = R8,
             .onUpdate =
                 [this](TAction& action) {
                   const bool one = OneRowOf({RfsMyAuctions, RfsAllAuctions, RfsIncomingAuctions});
                   action.setEnabled(one && Host().GetActiveBrowser()->GetCurrent()->AsChar("STATUS") == u'A');
                 }},
            {.table = "QUOTEBOOK", .options = BR});
  RfsQuotes = table("RfsQuotes", {.caption = "Sent RFS Quotes", .roles = R8},
                    {.table = "QUOTES", .order = "QUOTENO", .options = BK, .actions = ctxQuotes});
  RfsSecs = table("RfsSecs", {.caption = "RFS Securities", .roles = R8},
                  {.table = "SECURITIES", .order = "SECBOARD,SECCODE", .options = B2, .actions = ctxSecs});
  RfsTrades = table("RfsTrades", {.caption = "RFS Trades", .roles = R8},
                    {.table = "TRADES", .order = "TRADENO", .options = BK});
  RfsFirms = table("RfsFirms", {.caption = "RFS Firms", .category = "Tables.Admin", .roles = RS},
                   {.table = "FIRMS", .order = "FIRMNAME", .options = B2, .actions = ctxFirms});
  RfsFirmPerms =
      table("RfsFirmPerms",
            {.caption = "RFS Firm Permissions",
             .category = "Tables.Admin",
             .params = {{.name = "FIRMID", .value = "%FIRMID", .options = {poStorable, poFirmId, poNoCompare}}},
             .roles = RA,
             .onUpdate = [this](TAction& action) { action.setEnabled(OneRowOf({RfsFirms})); }},
            {.table = "FIRM_PERMS", .order = "BOARDID.TEXT,SECCODE.TEXT", .options = BR});
  RfsTradeTime = table("RfsTradeTime", {.caption = "RFS Trade Time", .category = "Tables.Admin", .roles = RS},
                       {.table = "TRADETIME", .order = "TIME", .options = B2, .actions = ctxTradeTime});
  RfsUsers = table("RfsUsers", {.caption = "RFS Users", .category = "Tables.Admin", .roles = RS},
                   {.table = "USERS", .order = "USERNAME", .options = B2, .actions = ctxUsers});
  RfsUserPerms = table("RfsUserPerms",
                       {.caption = "RFS User Permissions",
                        .category = "Tables.Admin",
                        .params = {{.name = "USERID", .value = "%USERID", .options = {poStorable, poNoCompare}}},
                        .roles = RA,
                        .onUpdate = [this](TAction& action) { action.setEnabled(OneRowOf({RfsUsers})); }},
                       {.table = "USER_PERMS", .order = "BOARDID.TEXT,SECCODE.TEXT", .options = BR});

  const auto transact = [this](const char* name, TContextInfo info, TExecuteInfo execute) {
    info.market = mktCurrency;
    if (info.category.isEmpty()) info.category = "Actions.Admin";
    execute.store = "RFS";
    return Transact(name, info, execute);
  };
  RfsWdQuotes =
      transact("RfsWdQuotes",
               {.caption = "Withdraw Quotes",
                .category = "Actions",
                .shortcut = "Del",
                .params = {{"AUCTIONID", "%AUCTIONID"}},
                .roles = RW,
                .onUpdate =
                    [this](TAction& action) {
                      const bool one = OneRowOf({RfsQuotes});
                      action.setEnabled(one && Host().GetActiveBrowser()->GetCurrent()->AsChar("STATUS") == u'O');
                    }},
               {.transaction = "RFS:QUOTES_WD",
                .confirmation = "withdraw quotes for auction #<AUCTIONID>",
                .options = {eoHideParams}});
  RfsWdOwnQuotes = transact(
      "RfsWdOwnQuotes",
      {.caption = "Withdraw All Own Quotes", .category = "Actions", .params = {{"USERID", "%%USERID"}}, .roles = RF},
      {.transaction = "RFS:QUOTES_WD", .confirmation = "withdraw all own RFS quotes", .options = {eoHideParams}});
  RfsCancelAuction =
      transact("RfsCancelAuction",
               {.caption = "Stop RFS",
                .category = "Actions",
                .params = {{"AUCTIONID", "%AUCTIONID"}},
                .roles = RW,
                .onUpdate =
                    [this](TAction& action) {
                      const bool one = OneRowOf({RfsAllAuctions, RfsMyAuctions});
                      const TVynRecord* row = one ? Host().GetActiveBrowser()->GetCurrent() : nullptr;
                      const bool mine = row && row->AsString("USERID") == Client()->UserID();
                      action.setEnabled(row && row->AsChar("STATUS") == u'A' && (IsAdministrator() || mine));
                    }},
               {.transaction = "RFS:AUCTION_CANCEL",
                .confirmation = "stop Request for Stream #<AUCTIONID>",
                .options = {eoHideParams}});

  const auto status = [&](const char* name, const char* caption, const char* transaction, const char* id,
                          const char* title, TVynBrowseAction* browser, const char* confirmation) {
    return transact(name,
                    {.caption = caption,
                     .params = {{id, QString("%") + id}, {title, QString("%") + title}},
                     .roles = R3,
                     .onUpdate = VynExecuteActionUpdate()},
                    {.transaction = transaction,
                     .confirmation = confirmation,
                     .options = {eoHideParams},
                     .browsers = {{browser, {aoRequireRecord}}}});
  };
  RfsFirmSusp = status("RfsFirmSusp", "Suspend Firm", "RFS:OPR_FIRM_SUSP", "FIRMID", "FIRMNAME", RfsFirms,
                       "suspend \"<FIRMNAME>\" (<FIRMID>) firm");
  RfsFirmUnsusp = status("RfsFirmUnsusp", "Unsuspend Firm", "RFS:OPR_FIRM_UNSUSP", "FIRMID", "FIRMNAME", RfsFirms,
                         "unsuspend \"<FIRMNAME>\" (<FIRMID>) firm");
  RfsUserSusp = status("RfsUserSusp", "Suspend User", "RFS:OPR_USER_SUSP", "USERID", "USERNAME", RfsUsers,
                       "suspend \"<USERNAME>\" (<USERID>) user");
  RfsUserUnsusp = status("RfsUserUnsusp", "Unsuspend User", "RFS:OPR_USER_UNSUSP", "USERID", "USERNAME", RfsUsers,
                         "unsuspend \"<USERNAME>\" (<USERID>) user");
  RfsSecSusp = status("RfsSecSusp", "Suspend Security", "RFS:OPR_SEC_SUSP", "SECCODE", "SHORTNAME", RfsSecs,
                      "suspend \"<SHORTNAME>\" (<SECCODE>) security");
  RfsSecUnsusp = status("RfsSecUnsusp", "Unsuspend Security", "RFS:OPR_SEC_UNSUSP", "SECCODE", "SHORTNAME", RfsSecs,
                        "unsuspend \"<SHORTNAME>\" (<SECCODE>) security");
  RfsTimeReset = transact(
      "RfsTimeReset",
      {.caption = "Reset RFS Time Event",
       .params = {{"TIME", "%TIME"}, {"BOARDID", "%BOARDID"}, {"SECCODE", "%SECCODE"}, {"EVENTTYPE", "%EVENTTYPE"}},
       .roles = R3,
       .onUpdate = VynExecuteActionUpdate()},
      {.transaction = "RFS:TRDTIME_RESET",
       .confirmation = "reset time event",
       .browsers = {{RfsTradeTime, {aoRequireRecord}}}});
  const auto provider = [&](const char* name, const char* caption, const char* flag, const char* confirmation) {
    return transact(name,
                    {.caption = caption,
                     .params = {{"USERID", "%USERID"}, {"RFSLP", flag}},
                     .roles = RA,
                     .onUpdate = VynExecuteActionUpdate()},
                    {.transaction = "RFS:SET_LIQUIDITY_PROVIDER",
                     .confirmation = confirmation,
                     .options = {eoHideParams},
                     .browsers = {{RfsUsers, {aoRequireRecord}}, {RfsUserPerms, {aoRequireRecord}}}});
  };
  RfsSetUserLP = provider("RfsSetUserLP", "Set Liquidity Provider", "Y",
                          "set \"<USERID>\" (<USERNAME>) user as liquidity provider");
  RfsResetUserLP = provider("RfsResetUserLP", "Reset Liquidity Provider", "N",
                            "reset \"<USERID>\" (<USERNAME>) user as liquidity provider");
  RfsWdUserQuotes = transact("RfsWdUserQuotes",
                             {.caption = "Withdraw User Quotes",
                              .params = {{"USERID", "%USERID"}},
                              .roles = RA,
                              .onUpdate = VynExecuteActionUpdate()},
                             {.transaction = "RFS:QUOTES_WD",
                              .confirmation = "withdraw all user RFS quotes",
                              .browsers = {{RfsUsers, {aoRequireRecord}},
                                           {RfsAllAuctions, {aoRequireRecord}},
                                           {RfsIncomingAuctions, {aoRequireRecord}},
                                           {RfsQuotes, {aoRequireRecord}}}});
  RfsWdFirmQuotes = transact("RfsWdFirmQuotes",
                             {.caption = "Withdraw Firm Quotes",
                              .params = {{"FIRMID", "%FIRMID"}},
                              .roles = RA,
                              .onUpdate = VynExecuteActionUpdate()},
                             {.transaction = "RFS:QUOTES_WD",
                              .confirmation = "withdraw all firm RFS quotes",
                              .browsers = {{RfsFirms, {aoRequireRecord}},
                                           {RfsAllAuctions, {aoRequireRecord}},
                                           {RfsIncomingAuctions, {aoRequireRecord}},
                                           {RfsQuotes, {aoRequireRecord}}}});
  RfsWdAllQuotes = transact("RfsWdAllQuotes", {.caption = "Withdraw All Quotes...", .roles = RA},
                            {.transaction = "RFS:QUOTES_WD",
                             .confirmation = "WITHDRAW ALL RFS QUOTES ON THE MARKET",
                             .options = {eoForceConfirm}});
  RfsDefaultLayout =
      Command("RfsDefaultLayout", {.caption = "Default RFS Layout"}, [this] { LoadDefaultLayoutSheet(true); });

  ctxAuctions->Items = {RfsCancelAuction, {RfsQuotebook, {aoDefault}}, nullptr, RfsWdUserQuotes, RfsWdFirmQuotes};
  ctxQuotes->Items = {RfsWdQuotes, RfsWdUserQuotes, RfsWdFirmQuotes};
  ctxFirms->Items = {RfsFirmSusp, RfsFirmUnsusp, nullptr, RfsFirmPerms, RfsWdFirmQuotes};
  ctxUsers->Items = {RfsUserSusp,    RfsUserUnsusp, nullptr,      RfsSetUserLP,
                     RfsResetUserLP, nullptr,       RfsUserPerms, RfsWdUserQuotes};
  ctxSecs->Items = {RfsSecSusp, RfsSecUnsusp};
  ctxTradeTime->Items = {RfsTimeReset};

  fPanelMenu = std::make_unique<QMenu>(this->objectName());
  fPanelMenu->setObjectName("StatusPanelMenu");
  fPanelMenu->addAction(RfsDefaultLayout);
  RegisterDefaults();
}

QString TmdlRFS::GetModuleName() const {
  return ModuleName();
}

QString TmdlRFS::MenuCaption() const {
  return ModuleMenuCaption();
}

QString TmdlRFS::StatusDescription() const {
  return ModuleDescription();
}

std::vector<QAction*> TmdlRFS::SubMenuActions() {
  return {RfsIncomingAuctions,
          RfsMyAuctions,
          RfsAllAuctions,
          RfsQuotes,
          RfsTrades,
          RfsSecs,
          nullptr,
          RfsCancelAuction,
          RfsWdOwnQuotes,
          RfsWdAllQuotes,
          nullptr,
          RfsFirms,
          RfsUsers,
          RfsTradeTime,
          nullptr,
          RfsDefaultLayout};
}

bool TmdlRFS::IsRfsDavuzi() const {
  return fUserRole.HasAny(RfsDavuzi);
}

void TmdlRFS::HandleBroadcast(TBroadcast& broadcast) {
  TmdlBasePlugin::HandleBroadcast(broadcast);
  switch (broadcast.Reason()) {
    case irInitializeDataHandlers:
      fUserRole = GetUserRole(AccessManager().UserRole());
      if (Store()) Store()->SetVisibility(IsRfsDavuzi() ? viSpecial : viRegular);
      break;
    case irKelmaSessionOpened:
    case irSettingsChanged: LoadDefaultLayout(); break;
    case irGrantActionPermissions:
      RfsDefaultLayout->setVisible(broadcast.As<TGrantActionPermissionsBroadcast>().Online && IsConfigured());
      break;
    default: break;
  }
}

void TmdlRFS::StatusPanelDoubleClick() {
  if (Client()) ShowConnectionInfo(*Client());
}

void TmdlRFS::SessionTimer() {
  if (fStorage) fStorage->Auctions().UpdateTimes();
  // The windows of a lost session show the new one's tables.
  if (Connected() && Store()) TfmBaseMain::MainForm()->MDIManager().UpdateChildren();
}

void TmdlRFS::SessionStoreCreated(TVynStore& store) {
  fStorage.reset();
  // The store's columns hold the clock, and may outlive the module; the client lives as long as they do.
  fStorage = std::make_unique<TRfsStorage>(store, IsAdministrator(),
                                           [client = Client()] { return client->SystemDateTime().SystemDateTime(); });
}

void TmdlRFS::SessionConnected() {
  // The quote windows and the auctions' quote search keep QUOTES opened for the life of the store.
  if (fStorage && RfsQuotes->isVisible()) fStorage->Quotes().LoadTable([this] { return LoadTable("QUOTES"); });
}

void TmdlRFS::SessionStoreReset() {
  fStorage.reset();
}

TDateTime TmdlRFS::SystemDateTime() const {
  return Client() ? Client()->SystemDateTime().SystemDateTime() : 0;
}

void TmdlRFS::Execute(const QString& transaction, const TVynParams& params, TKelmaJobDoneEvent onDone) {
  const TKelmaJobFlags flags = onDone ? TKelmaJobFlags{kjfEmergentRefresh} : TKelmaJobFlags{};
  Client()->Executor().Execute(transaction, params, std::move(onDone), 0, flags, Client());
}

TTableHandle TmdlRFS::LoadTable(const QString& table, const TVynParams& params, TKelmaJobDoneEvent onDone) {
  if (!Client()) return 0;
  return Client()->Executor().LoadTable(table, {.params = &params, .onDone = std::move(onDone)});
}

void TmdlRFS::CloseTable(TTableHandle handle) {
  if (handle != 0 && Client() && Client()->State() == kcsConnected) Client()->Executor().CloseTable(handle, false);
}

void TmdlRFS::RegisterDefaults() {
  TDefaultTEConfigManager& defaults = DefaultTEConfig();
  const TDefaultTEConfig prod = defaults.Prod.contains("TE") ? defaults.Prod.at("TE") : TDefaultTEConfig();
  const TDefaultTEConfig test = defaults.Test.contains("TE") ? defaults.Test.at("TE") : TDefaultTEConfig();
  defaults.Prod["RFS"] = {.KavrServer = "RFS_GATEWAY",
                          .KavrService = "8207/8208",
                          .KavrBroadcast = prod.KavrBroadcast,
                          .BridgeHosts = prod.BridgeHosts,
                          .BridgeServer = "RFS"};
  defaults.Test["RFS"] = {.KavrServer = "RFS_TEST",
                          .KavrService = "10108/10109",
                          .KavrBroadcast = test.KavrBroadcast,
                          .BridgeHosts = test.BridgeHosts,
                          .BridgeServer = test.BridgeServer};
}

void TmdlRFS::LoadDefaultLayout() {
  if (IsConfigured() && Fired(irKelmaSessionOpened) && TfmBaseMain::MainForm()->Session.LastUsedLayout)
    LoadDefaultLayoutSheet(false);
}

bool TmdlRFS::OneRowOf(const TVynContextActions& sources) const {
  const IVynBrowser* browser = Host().GetActiveBrowser();
  return browser && MatchSource(SourceOf(browser), sources) && SingleRecOpEnabled(browser, true) &&
         browser->GetCurrent();
}

}  // namespace salvent
