#include "plugins/rfs/RfsModule.h"

#include <ranges>

#include <QMenu>

#include "engine/UlmarManager.h"
#include "engine/executor/QelExecutor.h"
#include "engine/model/KelmaIface.h"
#include "engine/overlay/XmlResources.h"
#include "foundation/translation/Texts.h"
#include "plugins/rfs/RfsAdminDialogs.h"
#include "plugins/rfs/RfsDisplayFrame.h"
#include "plugins/rfs/RfsFormat.h"
#include "plugins/rfs/RfsTransMakerDialog.h"
#include "plugins/rfs/RfsValidators.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/connections/TransportDefaults.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "tools/signals/SignalManager.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/controls/styles/KelmaGridStyle.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"
#include "ui/shell/signals/SignalCommands.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/transactions/framework/TransDialogClass.h"

namespace salvent {
namespace {

constexpr TText ModuleName{"RFS", "ModuleName", "RFS service"};
constexpr TText ModuleDescription{"RFS", "ModuleDescription", "Request for Stream FX service"};
constexpr TText ModuleMenuCaption{"RFS", "ModuleMenuCaption", "&RFS"};
constexpr TText SignalDescription{"RFS", "SignalDescription", "Received Requests from Stream"};
constexpr TText FirmAdminCaption{"RFS", "miFirmAdmin.Caption", "Firm Administration"};
constexpr TText UserAdminCaption{"RFS", "miUserAdmin.Caption", "User Administration"};
constexpr TText SecAdminCaption{"RFS", "miSecAdmin.Caption", "Security Administration"};
constexpr TText TimeTableCaption{"RFS", "miTimeTableAdmin.Caption", "Time Table"};
constexpr TText NoQuoteToWithdraw{"RFS", "NoQuoteToWithdraw", "You have no active quote in auction #%s to withdraw."};
constexpr TText QuoteNotActive{"RFS", "QuoteNotActive", "Quote #%s is not active and can't be withdrawn."};
constexpr TText QuoteNotYours{"RFS", "QuoteNotYours",
                              "Quote #%s is not yours: only the firm's managers and administrators withdraw other "
                              "traders' quotes."};
constexpr TText NotAProvider{"RFS", "NotAProvider",
                             "You are not a liquidity provider: only liquidity providers, whom the exchange's operator "
                             "names, quote in auctions."};
constexpr TText AuctionIsOwn{"RFS", "AuctionIsOwn",
                             "Auction #%s is your own: quotes are made in other traders' auctions alone, so it has "
                             "none of yours to withdraw."};
constexpr TText AuctionIsOwnToQuote{"RFS", "AuctionIsOwnToQuote",
                                    "Auction #%s is your own: quotes are made in other traders' auctions alone."};
constexpr TText AuctionTakesNoQuotes{"RFS", "AuctionTakesNoQuotes", "Auction #%s is not active: it takes no quotes."};
constexpr TText AuctionNotActive{"RFS", "AuctionNotActive",
                                 "Auction #%s is not active: its quotes can't be withdrawn."};
constexpr TText AuctionNotToStop{"RFS", "AuctionNotToStop", "Auction #%s is not active and can't be stopped."};
constexpr TText AuctionNotYours{"RFS", "AuctionNotYours",
                                "Auction #%s is not yours: only the trader who started it, or the exchange's operator, "
                                "stops it."};

constexpr char SignalName[] = "SignalRFSAuctions";
/// Where the signal of incoming auctions stands among the others.
constexpr int SignalPosition = 500;

constexpr QRgb OwnBack = 0xFFFFFF99;
constexpr QRgb MakerBack = 0xFFB9E3FF;
constexpr QRgb HasQuotesBack = 0xFF0083D7;
constexpr QRgb HasQuotesFore = 0xFFFFFFFF;

TSignalItemSettings& FindOrAddSignal() {
  TSignalSettings& signals = Settings().Profile().SignalSettings;
  for (TSignalItemSettings& signal : signals.Signals()) {
    if (signal.Name == SignalName) return signal;
  }
  return signals.AddSignal(SignalName, SignalDescription());
}

constexpr TVynActionRoles R8 = {apTechAdmin,   apDavuzi,      apClearingAdmin, apRegDavuzi,
                                apCentralBank, apFirmManager, apTrader,        apMarketWatch};
constexpr TVynActionRoles RS = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi, apCentralBank, apMarketWatch};
constexpr TVynActionRoles RA = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi};
constexpr TVynActionRoles R3 = {apTechAdmin, apDavuzi, apRegDavuzi};
constexpr TVynActionRoles RF = {apFirmManager, apTrader};
constexpr TVynActionRoles RW = {apTechAdmin, apDavuzi, apRegDavuzi, apFirmManager, apTrader};
constexpr TVynActionRoles RT = {apTechAdmin, apRegDavuzi, apFirmManager, apTrader, apMarketWatch};
constexpr TVynActionRoles RfsDavuzi = {apTechAdmin, apDavuzi, apRegDavuzi, apMarketWatch};

constexpr TVynBrowseOptions BK = {boKeepOnLast, boRowHilight, boLateBinding};
constexpr TVynBrowseOptions B2 = {boRowHilight, boLateBinding};
constexpr TVynBrowseOptions BR = {boRowHilight, boNoStore, boLateBinding};

TmdlRFS* gModule = nullptr;

/// The request-for-stream system's clock, and the trading system's while that one's is not known yet: both are the
/// exchange's.
TDateTime RfsSystemDateTime(TQelClient* client) {
  const TDateTime own = client ? client->SystemDateTime().SystemDateTime() : 0;
  if (own != 0) return own;
  const TUlmarManager* manager = TUlmarManager::Instance();
  return manager ? manager->SystemDateTime() : 0;
}

}  // namespace

void RegisterRfs() {
  RegisterXMLResource("TEConfiguration20", ":/overlays/TEConfiguration20.xml");
  RegisterRfsValidators();
  RegisterRfsFormats();
  RegisterRfsDisplay();
}

TmdlRFS* TmdlRFS::Instance() {
  return gModule;
}

TmdlRFS::~TmdlRFS() {
  fIncomingFilter.reset();
  fStorage.reset();
  if (gModule == this) gModule = nullptr;
}

TmdlRFS::TmdlRFS(QObject* owner) : TmdlBasePlugin(owner) {
  gModule = this;
  ctxAuctions = Group("ctxAuctions");
  ctxIncomingAuctions = Group("ctxIncomingAuctions");
  ctxMyAuctions = Group("ctxMyAuctions");
  ctxFirmPerms = Group("ctxFirmPerms");
  ctsUserPerms = Group("ctsUserPerms");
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
  RfsIncomingAuctions = table(
      "RfsIncomingAuctions",
      {.caption = "Active RFS Auctions",
       .params = {{.name = "STATUS", .value = "A", .visible = false},
                  {.name = "USERID", .value = "%%USERID", .relation = prNE, .visible = false}},
       .roles = RF},
      {.table = "AUCTIONS",
       .fields = "AUCTIONID,SECCODE.TEXT,AMOUNT,STARTTIME,DURATION,TIMELEFT,STATUS.TEXT,ALIAS,FULLAMOUNT.TEXT,"
                 "DIRECTION.TEXT,BESTBID,"
                 "BESTOFFER,FIRMID.TEXT",
       .hiddenFields = "USERID,FIRMID,BROKERREF,EXTREF,ACCOUNT,CLIENTCODE",
       .order = "STARTTIME",
       .options = BK,
       .actions = ctxIncomingAuctions,
       .colors = {{.name = "HasQuotes", .caption = "Quotes placed", .back = HasQuotesBack, .fore = HasQuotesFore}},
       .onFormat = [this](const TVynCell& cell) { IncomingAuctionsFormat(cell); }});
  RfsMyAuctions =
      table("RfsMyAuctions",
            {.caption = "Initiated RFS Auctions",
             .params = {{.name = "FIRMID", .value = "%%FIRMID", .options = {poFirmId}, .visible = false}},
             .roles = RF},
            {.table = "AUCTIONS",
             .fields = "AUCTIONID,SECCODE.TEXT,AMOUNT,STARTTIME,DURATION,TIMELEFT,STATUS.TEXT,FULLAMOUNT.TEXT,"
                       "DIRECTION.TEXT,BESTBID,BESTOFFER,FIRMID.TEXT,ACCOUNT,CLIENTCODE,BROKERREF,USERID.TEXT",
             .order = "STARTTIME",
             .options = BK,
             .actions = ctxMyAuctions,
             .onFormat = [this](const TVynCell& cell) { ApplyOwnColors(cell); }});
  RfsAllAuctions = table(
      "RfsAllAuctions", {.caption = "RFS Auctions", .roles = R8},
      {.table = "AUCTIONS",
       .fields = "AUCTIONID,SECCODE.TEXT,AMOUNT,STARTTIME,DURATION,TIMELEFT,STATUS.TEXT,ALIAS,FULLAMOUNT.TEXT,"
                 "DIRECTION.TEXT,BESTBID,"
                 "BESTOFFER,FIRMID.TEXT,ACCOUNT,CLIENTCODE,BROKERREF,USERID.TEXT",
       .order = "STARTTIME",
       .options = BK,
       .actions = ctxAuctions,
       .colors = {{.name = "Own", .caption = "Own Auctions", .back = OwnBack},
                  {.name = "Maker", .caption = "Maker Auctions", .back = MakerBack},
                  {.name = "HasQuotes", .caption = "Quotes placed", .back = HasQuotesBack, .fore = HasQuotesFore}},
       .onFormat = [this](const TVynCell& cell) { AllAuctionsFormat(cell); }});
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
  RfsQuotes = table(
      "RfsQuotes", {.caption = "Sent RFS Quotes", .roles = R8},
      {.table = "QUOTES",
       .fields = "QUOTENO,TIME,AUCTIONID,STATUS.TEXT,SECCODE.TEXT,BUYSELL.TEXT,BUYPRICE,SELLPRICE,AMOUNT,FIRMID.TEXT,"
                 "ACCOUNT,CLIENTCODE,BROKERREF,MAKERTAKERFLAG.TEXT,USERID.TEXT,EXTMATCHRESULT",
       .order = "QUOTENO",
       .options = BK + boTwoRowsAtLeast,
       .actions = ctxQuotes,
       .onFormat = [this](const TVynCell& cell) { ApplyOwnColors(cell); }});
  RfsSecs = table("RfsSecs", {.caption = "RFS Securities", .roles = R8},
                  {.table = "SECURITIES", .order = "SECBOARD,SECCODE", .options = B2, .actions = ctxSecs});
  RfsTrades =
      table("RfsTrades", {.caption = "RFS Trades", .roles = R8},
            {.table = "TRADES",
             .fields = "TRADENO,TRADETIME,QUOTENO,AUCTIONID,FIRMID.TEXT,SECCODE.TEXT,BUYSELL.TEXT,PRICE,AMOUNT,ACCOUNT,"
                       "CLIENTCODE,BROKERREF,SETTLEDATE,CURRENCYID,USERID.TEXT",
             .order = "TRADENO",
             .options = BK,
             .onFormat = [this](const TVynCell& cell) { ApplyOwnColors(cell); }});
  const auto hidden = [](const char* name, const char* value = "") {
    return TParamInfo{.name = name, .value = value, .visible = false};
  };
  RfsTakerFrame =
      table("RfsTakerFrame",
            {.caption = "Request for Stream",
             .category = "Actions",
             .params = {hidden("$Expanded"), hidden("SECBOARD"), hidden("SECCODE"), hidden("ACCOUNT"),
                        hidden("CLIENTCODE"), hidden("BROKERREF"), hidden("DIRECTION"), hidden("QUANTITY"),
                        hidden("DURATION"), hidden("ANONYMOUS"), hidden("FULLAMOUNT")},
             .roles = RT,
             .onExecute =
                 [](const PVynContext& context) {
                   TfrBaseChild* window =
                       TfmBaseMain::MainForm()->MDIManager().AppendChild(&ClassOf<TfrRfsDisplay>(), context);
                   if (auto* display = qobject_cast<TfrRfsDisplay*>(window)) display->Display();
                 }},
            {.table = "AUCTIONS", .options = {boRowHilight, boMaxHeaderSpace, boNoLoadTable, boLateBinding}});
  RfsMakerFrame = table("RfsMakerFrame",
                        {.caption = "Quote RFS (frame)",
                         .category = "Actions",
                         .params = {{"AUCTIONID", "%AUCTIONID"}},
                         .roles = RF,
                         .onUpdate = [this](TAction& action) { MakerUpdate(action); },
                         .onExecute =
                             [](const PVynContext& context) {
                               TfrBaseChild* window = TfmBaseMain::MainForm()->MDIManager().AppendChild(
                                   &ClassOf<TfrRfsDisplay>(), context);
                               if (auto* display = qobject_cast<TfrRfsDisplay*>(window)) display->Display();
                             }},
                        {.table = "AUCTIONS", .options = {boRowHilight, boNoStore, boNoLoadTable, boLateBinding}});
  RfsFirms = table("RfsFirms", {.caption = "RFS Firms", .category = "Tables.Admin", .roles = RS},
                   {.table = "FIRMS", .order = "FIRMNAME", .options = B2, .actions = ctxFirms});
  RfsFirmPerms =
      table("RfsFirmPerms",
            {.caption = "RFS Firm Permissions",
             .category = "Tables.Admin",
             .params = {{.name = "FIRMID", .value = "%FIRMID", .options = {poStorable, poFirmId, poNoCompare}}},
             .roles = RA,
             .onUpdate = [this](TAction& action) { action.setEnabled(OneRowOf({RfsFirms})); }},
            {.table = "FIRM_PERMS", .order = "BOARDID.TEXT,SECCODE.TEXT", .options = BR, .actions = ctxFirmPerms});
  RfsTradeTime = table("RfsTradeTime", {.caption = "RFS Trade Time", .category = "Tables.Admin", .roles = RS},
                       {.table = "TRADETIME", .order = "TIME", .options = B2, .actions = ctxTradeTime});
  RfsUsers = table("RfsUsers", {.caption = "RFS Users", .category = "Tables.Admin", .roles = RS},
                   {.table = "USERS", .order = "USERNAME", .options = B2, .actions = ctxUsers});
  RfsUserPerms =
      table("RfsUserPerms",
            {.caption = "RFS User Permissions",
             .category = "Tables.Admin",
             .params = {{.name = "USERID", .value = "%USERID", .options = {poStorable, poNoCompare}},
                        {.name = "FIRMID", .value = "%FIRMID", .options = {poStorable, poFirmId, poNoCompare}}},
             .roles = RA,
             .onUpdate = [this](TAction& action) { action.setEnabled(OneRowOf({RfsUsers})); }},
            {.table = "USER_PERMS", .order = "BOARDID.TEXT,SECCODE.TEXT", .options = BR, .actions = ctsUserPerms});

  const auto transact = [this](const char* name, TContextInfo info, TExecuteInfo execute) {
    info.market = mktCurrency;
    if (info.category.isEmpty()) info.category = "Actions.Admin";
    execute.store = "RFS";
    return Transact(name, info, execute);
  };
  RfsMakerDialog = transact("RfsMakerDialog",
                            {.caption = "Quote RFS...",
                             .category = "Actions",
                             .shortcut = "Return",
                             .params = {{"AUCTIONID", "%AUCTIONID"}},
                             .roles = RF,
                             .onUpdate = [this](TAction& action) { MakerUpdate(action); },
                             .onPrepare =
                                 [this](const PVynContext& context) {
                                   if (IVynBrowser* browser = Host().GetActiveBrowser()) {
                                     if (TVynRecord* row = browser->GetCurrent()) {
                                       row->SetRowFlags(row->RowFlags() - rfHighlight);
                                       if (TSignalManager* signals = SignalManager())
                                         signals->RemoveEvent(*RfsIncomingAuctions, row, true);
                                     }
                                   }
                                   const Variant id = context->GetParams().Get("AUCTIONID");
                                   TdlgRfsTransMaker::AuctionIDHint = VarAssigned(id) ? id.ToInt64() : 0;
                                 }},
                            {.transaction = "TdlgRfsTransMaker", .options = {eoDialog}});
  RfsWdQuotes = transact("RfsWdQuotes",
                         {.caption = "Withdraw Quotes",
                          .category = "Actions",
                          .shortcut = "Del",
                          .params = {{"AUCTIONID", "%AUCTIONID"}},
                          .roles = RW,
                          .onUpdate = [this](TAction& action) { WdQuotesUpdate(action); }},
                         {.transaction = "RFS:QUOTES_WD",
                          .confirmation = "withdraw quotes for auction #<AUCTIONID>",
                          .options = {eoHideParams}});
  RfsWdOwnQuotes = transact(
      "RfsWdOwnQuotes",
      {.caption = "Withdraw All Own Quotes",
       .category = "Actions",
       .params = {{"USERID", "%%USERID"}},
       .roles = RF,
       .onUpdate =
           [this](TAction& action) {
             if (fLQProvider == lqNo) return action.Refuse(NotAProvider);
             action.setEnabled(fLQProvider == lqYes);
           }},
      {.transaction = "RFS:QUOTES_WD", .confirmation = "withdraw all own RFS quotes", .options = {eoHideParams}});
  RfsCancelAuction = transact("RfsCancelAuction",
                              {.caption = "Stop RFS",
                               .category = "Actions",
                               .params = {{"AUCTIONID", "%AUCTIONID"}},
                               .roles = RW,
                               .onUpdate =
                                   [this](TAction& action) {
                                     const bool one = OneRowOf({RfsAllAuctions, RfsMyAuctions});
                                     const TVynRecord* row = one ? Host().GetActiveBrowser()->GetCurrent() : nullptr;
                                     if (!row) return action.setEnabled(false);
                                     const QString id = row->AsString("AUCTIONID");
                                     if (row->AsChar("STATUS") != u'A')
                                       return action.Refuse([&] { return AuctionNotToStop(id); });
                                     if (IsAdministrator() || Client()->IsOwnUser(row->AsString("USERID"))) {
                                       return action.setEnabled(true);
                                     }
                                     action.Refuse([&] { return AuctionNotYours(id); });
                                   }},
                              {.transaction = "RFS:AUCTION_CANCEL",
                               .confirmation = "stop Request for Stream #<AUCTIONID>",
                               .options = {eoHideParams}});

  // Each is offered for a row that it would change: suspending an active one, unsuspending a suspended one.
  const auto status = [&](const char* name, const char* caption, const char* transaction, const char* id,
                          const char* title, TVynBrowseAction* browser, const char* confirmation) {
    return transact(name,
                    {.caption = caption,
                     .params = {{id, QString("%") + id}, {title, QString("%") + title}},
                     .roles = R3,
                     .onUpdate = SuspensionUpdate("STATUS", QString(transaction).endsWith("_SUSP"))},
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
  // A row of the user's permissions names him by his code alone: the question takes his name from the users.
  const auto nameUser = [this](const PVynContext& context) {
    TVynParams& params = context->GetParams();
    if (params.Find("USERNAME")) return;
    const TVynTable* users = Store() ? Store()->Tables().Find("USERS") : nullptr;
    if (const TVynRecord* user = users ? users->Records().Find({params.Get("USERID")}) : nullptr)
      params.Put("USERNAME", user->AsString("USERNAME"));
  };
  const auto provider = [&](const char* name, const char* caption, const char* flag, const char* confirmation) {
    return transact(name,
                    {.caption = caption,
                     .params = {{"USERID", "%USERID"}, {"USERNAME", "%USERNAME"}, {"RFSLP", flag}},
                     .roles = RA,
                     .onUpdate = VynExecuteActionUpdate(),
                     .onPrepare = nameUser},
                    {.transaction = "RFS:SET_LIQUIDITY_PROVIDER",
                     .confirmation = confirmation,
                     .options = {eoHideParams},
                     .browsers = {{RfsUsers, {aoRequireRecord}}, {RfsUserPerms, {aoRequireRecord}}}});
  };
  RfsSetUserLP = provider("RfsSetUserLP", "Set Liquidity Provider", "Y",
                          "set \"<USERID>\" (<USERNAME>) user as liquidity provider");
  RfsResetUserLP = provider("RfsResetUserLP", "Reset Liquidity Provider", "N",
                            "reset \"<USERID>\" (<USERNAME>) user as liquidity provider");
  // The quotes of the user or firm of the current row: of its own table's, or of an auction's or a quote's.
  const auto withdrawQuotes = [&](const char* name, const char* caption, const char* id, TVynBrowseAction* owners,
                                  const char* confirmation) {
    return transact(
        name,
        {.caption = caption, .params = {{id, QString("%") + id}}, .roles = RA, .onUpdate = VynExecuteActionUpdate()},
        {.transaction = "RFS:QUOTES_WD",
         .confirmation = confirmation,
         .browsers = {{owners, {aoRequireRecord}},
                      {RfsAllAuctions, {aoRequireRecord}},
                      {RfsIncomingAuctions, {aoRequireRecord}},
                      {RfsQuotes, {aoRequireRecord}}}});
  };
  RfsWdUserQuotes =
      withdrawQuotes("RfsWdUserQuotes", "Withdraw User Quotes", "USERID", RfsUsers, "withdraw all user RFS quotes");
  RfsWdFirmQuotes =
      withdrawQuotes("RfsWdFirmQuotes", "Withdraw Firm Quotes", "FIRMID", RfsFirms, "withdraw all firm RFS quotes");
  RfsWdAllQuotes = transact("RfsWdAllQuotes", {.caption = "Withdraw All Quotes...", .roles = RA},
                            {.transaction = "RFS:QUOTES_WD",
                             .confirmation = "WITHDRAW ALL RFS QUOTES ON THE MARKET",
                             .options = {eoForceConfirm}});
  const auto dialog = [&](const char* name, const char* caption, const char* dialogClass,
                          std::vector<TParamInfo> params, const char* confirmation) {
    return transact(name, {.caption = caption, .params = std::move(params), .roles = R3},
                    {.transaction = dialogClass, .confirmation = confirmation, .options = {eoDialog}});
  };
  RfsTimeSet = dialog("RfsTimeSet", "Set RFS Time Event...", "TdlgRfsTimeSet", {}, "set time event");
  RfsSetFirmPerms =
      dialog("RfsSetFirmPerms", "Change RFS Firm Permissions...", "TdlgFirmPerms",
             {{"FIRMID", "%FIRMID"}, {"SECCODE", "%SECCODE"}, {"ACCESS", "%ACCESS"}}, "change firm permissions");
  RfsSetUserPerms =
      dialog("RfsSetUserPerms", "Change RFS User Permissions...", "TdlgUserPerms",
             {{"USERID", "%USERID"}, {"SECCODE", "%SECCODE"}, {"ACCESS", "%ACCESS"}}, "change user permissions");
  RfsDefaultLayout =
      Command("RfsDefaultLayout", {.caption = "Default RFS Layout"}, [this] { LoadDefaultLayoutSheet(true); });

  ctxAuctions->Items = {{RfsMakerDialog, {aoDefault}},
                        RfsWdQuotes,
                        RfsWdUserQuotes,
                        RfsWdFirmQuotes,
                        RfsCancelAuction,
                        nullptr,
                        RfsQuotebook};
  ctxIncomingAuctions->Items = {{RfsMakerDialog, {aoDefault}},
                                RfsWdQuotes,
                                RfsWdOwnQuotes,
                                RfsWdUserQuotes,
                                RfsWdFirmQuotes,
                                nullptr,
                                RfsQuotebook};
  ctxMyAuctions->Items = {RfsCancelAuction, nullptr, {RfsQuotebook, {aoDefault}}};
  ctxQuotes->Items = {RfsWdQuotes, RfsWdOwnQuotes, RfsWdUserQuotes, RfsWdFirmQuotes};
  ctxFirms->Items = {RfsFirmSusp, RfsFirmUnsusp,   nullptr, RfsSetFirmPerms,
                     nullptr,     RfsWdFirmQuotes, nullptr, RfsFirmPerms};
  ctxUsers->Items = {RfsUserSusp,    RfsUserUnsusp, nullptr,         RfsSetUserPerms, nullptr,     RfsSetUserLP,
                     RfsResetUserLP, nullptr,       RfsWdUserQuotes, nullptr,         RfsUserPerms};
  ctxSecs->Items = {RfsSecSusp, RfsSecUnsusp};
  ctxTradeTime->Items = {RfsTimeSet, RfsTimeReset};
  ctxFirmPerms->Items = {{RfsSetFirmPerms, {aoDefault}}};
  ctsUserPerms->Items = {{RfsSetUserPerms, {aoDefault}}};

  // The module's own icons are numbered from 500 in its actions, "rfs" itself being 500.
  for (const char* name :
       {"rfs", "rfs-order", "rfs-quote", "rfs-wd-quote", "rfs-quotes", "securities", "trades", "rfs-auctions",
        "rfs-incoming", "firms", "users", "clock", "rfs-firm-perm", "rfs-set-firm-perm", "rfs-change-perms"})
    Images16.Add(LoadIcon(name));
  const std::pair<TAction*, int> images[] = {
      {RfsTakerFrame, 501},       {RfsMakerFrame, 502}, {RfsMakerDialog, 502},  {RfsWdQuotes, 503},
      {RfsQuotes, 504},           {RfsSecs, 505},       {RfsTrades, 506},       {RfsAllAuctions, 507},
      {RfsIncomingAuctions, 508}, {RfsFirms, 509},      {RfsUsers, 510},        {RfsTradeTime, 511},
      {RfsFirmPerms, 512},        {RfsUserPerms, 513},  {RfsSetFirmPerms, 514}, {RfsSetUserPerms, 514}};
  for (const auto& [action, index] : images) action->SetImageIndex(index);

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
  const auto menu = [](std::unique_ptr<QMenu>& item, const char* name, const TText& caption,
                       std::initializer_list<QAction*> actions) {
    item = std::make_unique<QMenu>(caption());
    item->setObjectName(name);
    for (QAction* action : actions) {
      if (action) {
        item->addAction(action);
      } else {
        item->addSeparator();
      }
    }
    return item->menuAction();
  };
  return {RfsTakerFrame,
          nullptr,
          RfsMakerDialog,
          RfsMakerFrame,
          nullptr,
          RfsWdQuotes,
          RfsWdOwnQuotes,
          RfsWdUserQuotes,
          RfsWdFirmQuotes,
          RfsWdAllQuotes,
          RfsCancelAuction,
          nullptr,
          menu(miFirmAdmin, "miFirmAdmin", FirmAdminCaption, {RfsFirmSusp, RfsFirmUnsusp, nullptr, RfsSetFirmPerms}),
          menu(miUserAdmin, "miUserAdmin", UserAdminCaption,
               {RfsUserSusp, RfsUserUnsusp, nullptr, RfsSetUserPerms, nullptr, RfsSetUserLP, RfsResetUserLP}),
          menu(miSecAdmin, "miSecAdmin", SecAdminCaption, {RfsSecSusp, RfsSecUnsusp}),
          menu(miTimeTableAdmin, "miTimeTableAdmin", TimeTableCaption, {RfsTimeSet, RfsTimeReset}),
          nullptr,
          RfsAllAuctions,
          RfsIncomingAuctions,
          RfsQuotes,
          RfsTrades,
          nullptr,
          RfsMyAuctions,
          RfsSecs,
          RfsFirms,
          RfsFirmPerms,
          RfsTradeTime,
          RfsUsers,
          RfsUserPerms};
}

bool TmdlRFS::IsRfsDavuzi() const {
  return fUserRole.HasAny(RfsDavuzi);
}

void TmdlRFS::HandleBroadcast(TBroadcast& broadcast) {
  TmdlBasePlugin::HandleBroadcast(broadcast);
  switch (broadcast.Reason()) {
    case irFormCreate:
      RegisterRfsAdminDialogs();
      RegisterClasses<TdlgRfsTransMaker>();
      RegisterNonModalDialogs<TdlgRfsTransMaker>();
      break;
    case irProfileCreated: fSignalAuctions = &FindOrAddSignal(); break;
    case irInitializeDataHandlers:
      fUserRole = GetUserRole(AccessManager().UserRole());
      if (Store()) Store()->SetVisibility(IsRfsDavuzi() ? viSpecial : viRegular);
      InitializeDataHandlers();
      break;
    case irSetupSignals: SetupSignals(broadcast.As<TSetupSignalsBroadcast>().AllowResignal); break;
    case irLoadSignalTables: LoadSignalTables(); break;
    case irKelmaSessionOpened:
      if (!Host().ActionAccessible(RfsIncomingAuctions)) {
        fSignalAuctions = &FindOrAddSignal();
        fSignalAuctions->Visible = false;
        fSignalAuctions->Enabled = false;
      }
      LoadDefaultLayout();
      break;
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
  // The windows of a lost session show the new one's tables; until it is back, its windows can ask nothing.
  TMDIManager& windows = TfmBaseMain::MainForm()->MDIManager();
  if (Connected() && Store()) {
    windows.UpdateChildren();
  } else {
    for (TfrBaseChild* child : windows.Children()) {
      if (auto* display = qobject_cast<TfrRfsDisplay*>(child)) display->RequestUpdate();
    }
  }
  // No quote dialog of an earlier session stays open; one opened since sends to this one.
  for (const QPointer<TForm>& dialog : std::exchange(fStaleDialogs, {})) {
    if (dialog) dialog->Close();
  }
  // The connect may have come before the user's rights were known.
  if (Fired(irLoadSignalTables) && Host().ActionAccessible(RfsQuotes)) KeepQuotesLoaded();
}

void TmdlRFS::SessionStoreCreated(TVynStore& store) {
  fStaleDialogs = QuoteDialogs();
  fQuotesLoaded = false;
  fStorage.reset();
  // The store's columns hold the clock, and may outlive the module; the client lives as long as they do.
  fStorage = std::make_unique<TRfsStorage>(store, IsAdministrator(),
                                           [client = Client()] { return RfsSystemDateTime(client); });
  TVynParams params = RfsIncomingAuctions->Params;
  TfmBaseMain::MainForm()->Module<TActionHost>().MergeParams(params, TfmBaseMain::MainForm()->GlobalParams);
  fIncomingFilter = std::make_unique<TParamsFilter>(fStorage->Auctions().Table());
  fIncomingFilter->Setup(params);
}

void TmdlRFS::SessionConnected() {
  // The quote windows and the auctions' quote search keep QUOTES opened for the life of the store.
  InitializeDataHandlers();
  SetupSignals(false);
  LoadSignalTables();
}

void TmdlRFS::SessionStoreReset() {
  fQuotesLoaded = false;
  fIncomingFilter.reset();
  fStorage.reset();
  fLQProvider = lqUnknown;
}

TDateTime TmdlRFS::SystemDateTime() const {
  return RfsSystemDateTime(Client());
}

void TmdlRFS::Execute(const QString& transaction, const TVynParams& params, TKelmaJobDoneEvent onDone) {
  const TKelmaJobFlags flags = onDone ? TKelmaJobFlags{kjfEmergentRefresh} : TKelmaJobFlags{};
  Client()->Executor().Execute(transaction, params, std::move(onDone), 0, flags, Client());
}

TTableHandle TmdlRFS::LoadTable(const QString& table, const TVynParams& params, TKelmaJobDoneEvent onDone) {
  if (!Client()) return 0;
  return Client()->Executor().LoadTable(table, {.params = &params, .onDone = std::move(onDone)});
}

bool TmdlRFS::ValidateTransaction(QObject* form, const QString& transaction, const TVynParams& params) const {
  TVynParams copy = params;
  copy.Put("SECBOARD", "RFSM");
  return UlmarManager().ValidateTransaction(form, transaction, copy, tvmBatch, false) == mrYes;
}

void TmdlRFS::CloseTable(TTableHandle handle) {
  if (handle != 0 && Client() && Client()->State() == kcsConnected) Client()->Executor().CloseTable(handle, false);
}

void TmdlRFS::RegisterDefaults() {
  RegisterConnectionDefaults("RFS", {.ProdServer = "RFS_GATEWAY",
                                     .ProdService = "8207/8208",
                                     .TestServer = "RFS_TEST",
                                     .TestService = "10108/10109",
                                     .ProdBridge = "RFS"});
}

bool TmdlRFS::ValidateTransaction(QWidget* form, const QString& transaction, const TVynParams& params) {
  TVynParams copy = params;
  copy.Put("SECBOARD", QString("RFSM"));
  return UlmarManager().ValidateTransaction(form, transaction, copy, tvmBatch, false) == mrYes;
}

std::vector<QPointer<TForm>> TmdlRFS::QuoteDialogs() {
  std::vector<QPointer<TForm>> dialogs;
  for (const QPointer<TForm>& form : std::views::reverse(Forms())) {
    auto* dialog = qobject_cast<TdlgRfsTransMaker*>(form.data());
    if (dialog && !dialog->IsDestroying()) dialogs.push_back(form);
  }
  return dialogs;
}

void TmdlRFS::KeepQuotesLoaded() {
  if (!fStorage || fQuotesLoaded || !Client() || Client()->State() != kcsConnected) return;
  fStorage->Quotes().LoadTable([this] {
    const TTableHandle handle = LoadTable("QUOTES");
    fQuotesLoaded = handle != 0;
    return handle;
  });
}

bool TmdlRFS::IsIncoming(const TVynRecord* auction) const {
  return auction && fIncomingFilter && fIncomingFilter->Match(auction);
}

bool TmdlRFS::IsOwnQuote(const TVynRecord& quote) const {
  return Client() && Client()->IsOwnUser(quote.AsString("USERID"));
}

bool TmdlRFS::MayWithdraw(const TVynRecord& quote) const {
  const TfmBaseMain* main = TfmBaseMain::MainForm();
  return (main && main->MayActForOtherTraders()) || IsOwnQuote(quote);
}

bool TmdlRFS::HasMakerQuote(const Variant& auctionID, QChar status) const {
  const TRfsQuotesTable* quotes = QuotesTable();
  return quotes && VarAssigned(auctionID) && quotes->FindMakerQuote(auctionID.ToInt64(), status);
}

void TmdlRFS::InitializeDataHandlers() {
  TQelClient* client = Client();
  if (!client || !client->ConnectEstablished() || !Fired(irInitializeDataHandlers)) return;
  if (!Host().ActionAccessible(RfsIncomingAuctions) || !client->Market()) return;
  const QPointer<TmdlRFS> alive = this;
  TKelmaIface& market = *client->Market();
  if (TKelmaMessage* auctions = market.Tables.Find(RfsIncomingAuctions->Table)) {
    if (fAuctionsObserver) auctions->RemoveObserver(fAuctionsObserver);
    fAuctionsObserver = std::make_shared<TMessageObserver>(
        [alive](TKelmaMessage*, TVynRecord* row, TUpdateReason reason, TUpdateMoment moment, std::uint32_t) {
          if (alive) alive->OnAuctionsRowChanged(row, reason, moment);
        },
        [alive](TKelmaMessage*, std::int64_t) {
          return alive && alive->fSignalAuctions && alive->fSignalAuctions->Enabled;
        });
    auctions->AppendObserver(fAuctionsObserver);
  }
  if (TKelmaMessage* users = market.Tables.Find("USERS")) {
    if (fUsersObserver) users->RemoveObserver(fUsersObserver);
    fUsersObserver = std::make_shared<TMessageObserver>(
        [alive](TKelmaMessage*, TVynRecord* row, TUpdateReason, TUpdateMoment moment, std::uint32_t) {
          if (alive) alive->OnUsersRowChanged(row, moment);
        },
        true);
    users->AppendObserver(fUsersObserver);
  }
}

TSignalManager* TmdlRFS::SignalManager() const {
  TfmBaseMain* main = TfmBaseMain::MainForm();
  return main ? &main->Module<TSignalCommands>().Signals() : nullptr;
}

void TmdlRFS::SetupSignals(bool allowResignal) {
  const TQelClient* client = Client();
  if (!client || !client->ConnectEstablished() || !Fired(irSetupSignals) || fLQProvider == lqUnknown) return;
  if (!fSignalAuctions) fSignalAuctions = &FindOrAddSignal();
  const QPointer<TmdlRFS> alive = this;
  TfmBaseMain::MainForm()->Module<TSignalCommands>().SetupSignal(
      *RfsIncomingAuctions, *fSignalAuctions, nullptr,
      [alive](TKelmaMessage*, TVynRecord* row, TUpdateReason reason, TUpdateMoment moment, std::uint32_t) {
        if (alive) alive->OnAuctionsRowChanged(row, reason, moment);
      },
      allowResignal, SignalPosition, spBefore);
}

void TmdlRFS::LoadSignalTables() {
  const TQelClient* client = Client();
  if (!client || !client->ConnectEstablished() || !Fired(irLoadSignalTables)) return;
  if (Host().ActionAccessible(RfsQuotes)) KeepQuotesLoaded();
  if (!fSignalAuctions) fSignalAuctions = &FindOrAddSignal();
  if (Host().ActionAccessible(RfsIncomingAuctions) && fSignalAuctions->Enabled) LoadTable(RfsIncomingAuctions->Table);
}

void TmdlRFS::OnAuctionsRowChanged(TVynRecord* row, TUpdateReason reason, TUpdateMoment moment) {
  if (moment == umBefore || !row) return;
  TSignalManager* signals = SignalManager();
  if (!IsIncoming(row)) {
    if (signals) signals->RemoveEvent(*RfsIncomingAuctions, row, true);
    return;
  }
  if (reason == urUpdate) return;
  const bool quiet = fLQProvider != lqYes || (moment == umCache && !Settings().Profile().SignalSettings.Replay);
  if (!quiet) row->SetRowFlags(row->RowFlags() + rfHighlight);
  if (signals && fSignalAuctions && fSignalAuctions->Enabled) signals->SignalEvent(*RfsIncomingAuctions, row, quiet);
}

void TmdlRFS::OnUsersRowChanged(TVynRecord* row, TUpdateMoment moment) {
  // A row restored from the cache tells the flag as well as a loaded one, and may be the only word of it.
  if (moment == umAfter || !row || !Client() || !Client()->IsOwnUser(row->AsString("USERID"))) return;
  const QChar flag = row->AsChar("RFSLP");
  if (flag == u'N') SetLQProvider(lqNo);
  if (flag == u'Y') SetLQProvider(lqYes);
}

void TmdlRFS::SetLQProvider(TLQProviderState state) {
  if (state == fLQProvider) return;
  const TLQProviderState old = std::exchange(fLQProvider, state);
  TSignalManager* signals = SignalManager();
  if (state != lqYes && old != lqUnknown) {
    if (signals) signals->ClearEvents(*RfsIncomingAuctions);
  } else {
    SetupSignals(state == lqYes);
  }
  TVynTable* auctions = Store() ? Store()->Tables().Find("AUCTIONS") : nullptr;
  if (!auctions) return;
  for (TVynRecord* auction : auctions->Records()) {
    if (IsIncoming(auction)) auction->SetRowFlags(auction->RowFlags() - rfHighlight);
  }
}

void TmdlRFS::MakerUpdate(TAction& action) const {
  const TVynRecord* auction = OneRecordOf({RfsAllAuctions, RfsIncomingAuctions});
  if (!auction || !fIncomingFilter || fLQProvider == lqUnknown) return action.setEnabled(false);
  if (fLQProvider != lqYes) return action.Refuse(NotAProvider);
  if (IsIncoming(auction)) return action.setEnabled(true);
  const QString id = auction->AsString("AUCTIONID");
  if (auction->AsChar("STATUS") != u'A') return action.Refuse([&] { return AuctionTakesNoQuotes(id); });
  action.Refuse([&] { return AuctionIsOwnToQuote(id); });
}

void TmdlRFS::WdQuotesUpdate(TAction& action) const {
  // The exchange withdraws a trader's own quotes alone, and the firm's managers' any of the firm's: a colleague's quote
  // is not the user's to withdraw.
  if (const TVynRecord* auction = OneRecordOf({RfsAllAuctions, RfsIncomingAuctions})) {
    const TRfsQuotesTable* quotes = QuotesTable();
    if (!quotes || !fIncomingFilter) return action.setEnabled(false);
    if (!IsIncoming(auction)) {
      // An auction is an incoming one while it is active and another user's.
      const QString id = auction->AsString("AUCTIONID");
      if (auction->AsChar("STATUS") != u'A') return action.Refuse([&] { return AuctionNotActive(id); });
      return action.Refuse([&] { return AuctionIsOwn(id); });
    }
    const auto withdrawable = [this](const TVynRecord& quote) { return MayWithdraw(quote); };
    if (quotes->FindMakerQuote(auction->GetDataN("AUCTIONID").ToInt64(), u'O', withdrawable)) {
      return action.setEnabled(true);
    }
    return action.Refuse([&] { return NoQuoteToWithdraw(auction->AsString("AUCTIONID")); });
  }
  const TVynRecord* quote = OneRecordOf({RfsQuotes});
  if (!quote) return action.setEnabled(false);
  if (quote->AsChar("STATUS") != u'O') return action.Refuse([&] { return QuoteNotActive(quote->AsString("QUOTENO")); });
  if (!MayWithdraw(*quote)) return action.Refuse([&] { return QuoteNotYours(quote->AsString("QUOTENO")); });
  action.setEnabled(true);
}

bool TmdlRFS::IsMine(const TVynRecord* row) const {
  const TVynColumn* user = row ? row->Table()->Columns().Find("USERID") : nullptr;
  return user && UlmarManager().Principal().IsOwnUser(row->AsString(user));
}

void TmdlRFS::ApplyOwnColors(const TVynCell& cell) const {
  if (IsMine(cell.Record())) cell.ApplyColors("Own");
}

void TmdlRFS::AllAuctionsFormat(const TVynCell& cell) const {
  const TVynRecord* row = cell.Record();
  if (!row) return;
  if (cell.Styles.Items().Find("Own") && IsMine(row)) return cell.ApplyColors("Own");
  if (IsRfsDavuzi()) return;
  const Variant auction = row->GetDataN("AUCTIONID");
  if (HasMakerQuote(auction, u'O')) {
    cell.ApplyColors("HasQuotes");
  } else if (HasMakerQuote(auction, QChar())) {
    cell.ApplyColors("Maker");
  }
}

void TmdlRFS::IncomingAuctionsFormat(const TVynCell& cell) const {
  const TVynRecord* row = cell.Record();
  if (!row) return;
  if (HasMakerQuote(row->GetDataN("AUCTIONID"), u'O')) cell.ApplyColors("HasQuotes");
  if (row->RowFlags().Has(rfHighlight)) cell.Canvas.Font.setBold(true);
}

const TVynRecord* TmdlRFS::OneRecordOf(const TVynContextActions& sources) const {
  return OneRowOf(sources) ? Host().GetActiveBrowser()->GetCurrent() : nullptr;
}

bool TmdlRFS::OneRowOf(const TVynContextActions& sources) const {
  const IVynBrowser* browser = Host().GetActiveBrowser();
  return browser && MatchSource(SourceOf(browser), sources) && SingleRecOpEnabled(browser, true) &&
         browser->GetCurrent();
}

}  // namespace salvent
