#include "plugins/algo/AlgoModule.h"

#include "foundation/translation/Texts.h"
#include "settings/access/AccessManager.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"

namespace salvent {
namespace {

constexpr TText ModuleName{"Algo", "ModuleName", "Algo-trading service"};
constexpr TText ModuleDescription{"Algo", "ModuleDescription", "Algorithmic Trading service"};
constexpr TText ModuleMenuCaption{"Algo", "ModuleMenuCaption", "Algo-trading"};

constexpr TVynActionRoles R8 = {apTechAdmin,   apDavuzi,      apClearingAdmin, apRegDavuzi,
                                apCentralBank, apFirmManager, apTrader,        apMarketWatch};
constexpr TVynActionRoles R7 = {apTechAdmin,   apDavuzi, apClearingAdmin, apRegDavuzi,
                                apFirmManager, apTrader, apMarketWatch};
constexpr TVynActionRoles R5 = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi, apMarketWatch};
constexpr TVynActionRoles R4 = {apTechAdmin, apDavuzi, apRegDavuzi, apMarketWatch};
constexpr TVynActionRoles RF = {apFirmManager, apTrader};
constexpr TVynActionRoles AlgoDavuzi = {apTechAdmin, apDavuzi, apRegDavuzi, apMarketWatch};

constexpr TVynBrowseOptions BK = {boKeepOnLast, boRowHilight, boLateBinding};
constexpr TVynBrowseOptions B2 = {boRowHilight, boLateBinding};

}  // namespace

QString TmdlAlgo::GetModuleName() const {
  return ModuleName();
}

QString TmdlAlgo::MenuCaption() const {
  return ModuleMenuCaption();
}

QString TmdlAlgo::StatusDescription() const {
  return ModuleDescription();
}

TmdlAlgo::TmdlAlgo(QObject* owner) : TmdlBasePlugin(owner) {
  ctxOrders = Group("ctxOrders");
  ctxUsers = Group("ctxUsers");
  ctxFirms = Group("ctxFirms");

  AlgoOrders =
      Browse("AlgoOrders", {.caption = "Order Algo-packets", .category = "Tables", .roles = R8, .market = mktCurrency},
             {.table = "ALGOORDERS",
              .store = "ALGO",
              .fields = "ALGOTYPEID,STATUS,ALGOORDERNO,ENTRYDATE,ENTRYTIME,STARTTIME,SECCODE.TEXT,QUANTITY,BALANCE,"
                        "MATCHEDQUANTITY,WAPRICE,BUYSELL,FIRMID.TEXT,INTERVAL,ALGOITERATIONSCOUNT,ALGOITERATIONNO,"
                        "PRICELIMIT,SECBOARD.TEXT,MKTLIMIT,PRICESHIFTENTRYTYPE,PRICESHIFT,RANDOMCOEF",
              .order = "ALGOORDERNO",
              .options = BK,
              .actions = ctxOrders});
  AlgoOrderIters = Browse(
      "AlgoOrderIters",
      {.caption = "Order Algo-packet Iterations",
       .category = "Tables",
       .params = {{.name = "ALGOORDERNO", .value = "%ALGOORDERNO", .options = {poStorable, poNoCompare}}},
       .roles = R8,
       .market = mktCurrency,
       .onUpdate = [this](TAction& action) { action.setEnabled(OneOrderRow()); },
       .onPrepare =
           [](const PVynContext& context) {
             // Without an order row the placeholder stays unresolved, and the window opens empty.
             TVynParams& params = context->GetParams();
             for (int i = params.Count() - 1; i >= 0; --i) {
               const TVynParam& param = params[i];
               if (param.Value().ToString() != "%" + param.Name()) continue;
               params.Clear();
               params.Add("ALGOORDERNO", -1).SetOptions({poNoCompare});
               break;
             }
           }},
      {.table = "ALGOITERATIONS",
       .store = "ALGO",
       .fields = "ALGOORDERNO,ALGOITERATIONNO,TYPE,STATUS,PLANNEDFIRETIME,SECBOARD,SECBOARD.TEXT,SECCODE,SECCODE.TEXT,"
                 "MKTLIMIT,BUYSELL,PLANNEDQUANTITY,AMENDTIME,FIRETIME,SUCCESS,LINKEDORDERNO,QUANTITY,PRICE,RESULTCODE,"
                 "RESULTMSG",
       .order = "ALGOITERATIONNO",
       .options = BK});
  AlgoSecs =
      Browse("AlgoSecs", {.caption = "Algo Securities", .category = "Tables", .roles = R5, .market = mktCurrency},
             {.table = "SECURITIES", .store = "ALGO", .order = "SECBOARD,SECCODE", .options = B2});
  AlgoFirms = Browse("AlgoFirms", {.caption = "Algo Firms", .category = "Tables", .roles = R5, .market = mktCurrency},
                     {.table = "FIRMS", .store = "ALGO", .order = "FIRMID", .options = B2, .actions = ctxFirms});
  AlgoUsers = Browse("AlgoUsers", {.caption = "Algo Users", .category = "Tables", .roles = R5, .market = mktCurrency},
                     {.table = "USERS", .store = "ALGO", .order = "USERID", .options = B2, .actions = ctxUsers});
  AlgoTradeTime = Browse("AlgoTradeTime", {.caption = "Algo Trade Time", .category = "Tables", .roles = R5},
                         {.table = "TRADETIME", .store = "ALGO", .options = B2});

  AlgoOrderWd = Transact("AlgoOrderWd",
                         {.caption = "Withdraw",
                          .category = "Actions",
                          .shortcut = "Del",
                          .params = {{"ALGOORDERNO", "%ALGOORDERNO"}},
                          .roles = R7,
                          .onUpdate = [this](TAction& action) { action.setEnabled(OneActiveOrderRow()); }},
                         {.transaction = "ALGO:WD_ALGOORDERS",
                          .confirmation = "withdraw order algo-packet  #<ALGOORDERNO>",
                          .options = {eoHideParams}});
  AlgoOrderWdOwn = Transact("AlgoOrderWdOwn",
                            {.caption = "Withdraw All Own",
                             .category = "Actions",
                             .params = {{"USER", "%%USERID"}},
                             .roles = RF,
                             .onUpdate = VynExecuteActionUpdate()},
                            {.transaction = "ALGO:WD_ALGOORDERS",
                             .confirmation = "withdraw all own order algo-packets",
                             .options = {eoHideParams},
                             .browsers = {AlgoOrders}});
  AlgoOrderWdUser = Transact("AlgoOrderWdUser",
                             {.caption = "Withdraw User's",
                              .category = "Actions",
                              .params = {{"USER", "%USERID"}},
                              .roles = R5,
                              .onUpdate = VynExecuteActionUpdate()},
                             {.transaction = "ALGO:WD_ALGOORDERS",
                              .confirmation = "withdraw all user's order algo-packets",
                              .options = {eoHideParams},
                              .browsers = {{AlgoOrders, {aoRequireRecord}}, {AlgoUsers, {aoRequireRecord}}}});
  AlgoOrderWdAll = Transact("AlgoOrderWdAll", {.caption = "Withdraw All...", .category = "Actions", .roles = RF},
                            {.transaction = "ALGO:WD_ALGOORDERS",
                             .confirmation = "WITHDRAW ORDER ALGO-PACKETS OF ALL USERS OF THE FIRM",
                             .options = {eoForceConfirm}});
  AlgoOrderWdAllAdmin =
      Transact("AlgoOrderWdAllAdmin", {.caption = "Withdraw All...", .category = "Actions", .roles = R5},
               {.transaction = "ALGO:WD_ALGOORDERS",
                .confirmation = "WITHDRAW ALL ORDER ALGO-PACKETS ON THE MARKET",
                .options = {eoForceConfirm}});
  AlgoOrderWdAllGroup = Multi("AlgoOrderWdAllGroup", {.caption = "Withdraw All...", .category = "Actions"},
                              {.items = {AlgoOrderWdAllAdmin, AlgoOrderWdAll}, .options = {maBorrowImage}});

  const auto suspension = [this](const char* name, const char* caption, const char* transaction, bool firm,
                                 const char* confirmation) {
    const QString id = firm ? "FIRMID" : "USERID";
    const QString title = firm ? "FIRMNAME" : "USERNAME";
    return Transact(name,
                    {.caption = caption,
                     .category = "Actions.Admin",
                     .params = {{id, "%" + id}, {title, "%" + title}},
                     .roles = R4,
                     .market = mktCurrency,
                     .onUpdate = VynExecuteActionUpdate()},
                    {.transaction = transaction,
                     .store = "ALGO",
                     .confirmation = confirmation,
                     .options = {eoHideParams},
                     .browsers = {{firm ? AlgoFirms : AlgoUsers, {aoRequireRecord}}}});
  };
  AlgoFirmSusp =
      suspension("AlgoFirmSusp", "Suspend Firm", "ALGO:OPR_FIRM_SUSP", true, "suspend \"<FIRMNAME>\" (<FIRMID>) firm");
  AlgoFirmUnsusp = suspension("AlgoFirmUnsusp", "Unsuspend Firm", "ALGO:OPR_FIRM_UNSUSP", true,
                              "unsuspend \"<FIRMNAME>\" (<FIRMID>) firm");
  AlgoUserSusp =
      suspension("AlgoUserSusp", "Suspend User", "ALGO:OPR_USER_SUSP", false, "suspend \"<USERNAME>\" (<USERID>) user");
  AlgoUserUnsusp = suspension("AlgoUserUnsusp", "Unsuspend User", "ALGO:OPR_USER_UNSUSP", false,
                              "unsuspend \"<USERNAME>\" (<USERID>) user");

  ctxOrders->Items = {AlgoOrderWd, AlgoOrderWdOwn, AlgoOrderWdUser, nullptr, {AlgoOrderIters, {aoDefault}}};
  ctxUsers->Items = {AlgoUserSusp, AlgoUserUnsusp, nullptr, AlgoOrderWdUser};
  ctxFirms->Items = {AlgoFirmSusp, AlgoFirmUnsusp};
}

std::vector<QAction*> TmdlAlgo::SubMenuActions() {
  return {
      AlgoOrderWd,  AlgoOrderWdOwn, AlgoOrderWdUser, AlgoOrderWdAllGroup, nullptr,        AlgoFirmSusp, AlgoFirmUnsusp,
      AlgoUserSusp, AlgoUserUnsusp, nullptr,         AlgoOrders,          AlgoOrderIters, nullptr,      AlgoSecs,
      AlgoFirms,    AlgoUsers,      AlgoTradeTime};
}

std::optional<TVynActionRole> TmdlAlgo::OwnRole(const QString& role) const {
  if (role == "Investor") return apInvestor;
  return std::nullopt;
}

bool TmdlAlgo::IsAlgoDavuzi() const {
  return fUserRole.HasAny(AlgoDavuzi);
}

void TmdlAlgo::HandleBroadcast(TBroadcast& broadcast) {
  TmdlBasePlugin::HandleBroadcast(broadcast);
  if (broadcast.Reason() == irInitializeDataHandlers) {
    fUserRole = GetUserRole(AccessManager().UserRole());
    if (Store()) Store()->SetVisibility(IsAlgoDavuzi() ? viSpecial : viRegular);
  }
}

void TmdlAlgo::StatusPanelDoubleClick() {
  if (Client()) ShowConnectionInfo(*Client());
}

bool TmdlAlgo::OneOrderRow() const {
  const IVynBrowser* browser = Host().GetActiveBrowser();
  return browser && MatchSource(SourceOf(browser), {AlgoOrders}) && SingleRecOpEnabled(browser, true);
}

bool TmdlAlgo::OneActiveOrderRow() const {
  if (!OneOrderRow()) return false;
  const TVynRecord* row = Host().GetActiveBrowser()->GetCurrent();
  return row && row->AsChar("STATUS") == u'O';
}

}  // namespace salvent
