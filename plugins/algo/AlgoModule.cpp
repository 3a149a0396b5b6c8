#include "plugins/algo/AlgoModule.h"

#include <ranges>

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "engine/model/KelmaIface.h"
#include "engine/session/TransactionResult.h"
#include "foundation/translation/Texts.h"
#include "plugins/algo/AlgoOrderDialog.h"
#include "plugins/algo/AlgoOrderItersBrowse.h"
#include "plugins/algo/AlgoStorage.h"
#include "settings/access/AccessManager.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/transactions/frames/TransElemHiddenFrame.h"

namespace salvent {
namespace {

constexpr TText ModuleName{"Algo", "ModuleName", "Algo-trading service"};
constexpr TText ModuleDescription{"Algo", "ModuleDescription", "Algorithmic Trading service"};
constexpr TText ModuleMenuCaption{"Algo", "ModuleMenuCaption", "Al&go-trading"};
constexpr TText FirmAdmin{"Algo", "miFirmAdmin.Caption", "Firm Administration"};
constexpr TText UserAdmin{"Algo", "miUserAdmin.Caption", "User Administration"};
constexpr TText OrderActions{"Algo", "AlgoOrderActionsMenu.Caption", "Order Algo-packet"};
constexpr TText OrderNotActive{"Algo", "AlgoOrderNotActive",
                               "Order algo-packet #%s is not active and can't be withdrawn."};
constexpr TText EditNotActive{"Algo", "AlgoEditNotActive", "Order algo-packet #%s is not active and can't be changed."};

TmdlAlgo* Current = nullptr;

/// What a row of the algo orders gives a copy of the order.
std::vector<TParamInfo> CopyParams() {
  std::vector<TParamInfo> params;
  for (const char* name : {"SECBOARD", "SECCODE", "BUYSELL", "ACCOUNT", "CLIENTCODE", "BROKERREF", "MKTLIMIT",
                           "PRICELIMIT", "QUANTITY", "STARTENTRYTYPE", "STARTTIME", "STOPTIME", "PRICESHIFTENTRYTYPE",
                           "PRICESHIFT", "INTERVALENTRYTYPE", "INTERVAL"}) {
    params.push_back({name, "%" + QString(name)});
  }
  params.push_back({"ORDERSCOUNT", "%ALGOITERATIONSCOUNT"});
  params.push_back({"RANDOMCOEF", "%RANDOMCOEF"});
  return params;
}

/// What it gives the order that replaces it: that starts at its stored start and keeps its interval as it was given,
/// by the number of orders or by the time between them.
std::vector<TParamInfo> EditParams() {
  std::vector<TParamInfo> params;
  for (const char* name :
       {"ALGOORDERNO", "SECBOARD", "SECCODE", "BUYSELL", "ACCOUNT", "PRICELIMIT", "QUANTITY", "BALANCE"}) {
    params.push_back({name, "%" + QString(name)});
  }
  for (const char* name : {"CLIENTCODE", "BROKERREF"}) {
    params.push_back({.name = name, .value = "%" + QString(name), .options = {poStorable, poStoreNull}});
  }
  params.push_back({"MKTLIMIT", "%MKTLIMIT"});
  params.push_back({"STARTENTRYTYPE", "U"});
  for (const char* name : {"STARTTIME", "STOPTIME", "PRICESHIFT", "PRICESHIFTENTRYTYPE"}) {
    params.push_back({name, "%" + QString(name)});
  }
  params.push_back({"INTERVALENTRYTYPE", "%INTERVALENTRYTYPE"});
  params.push_back({"INTERVAL", "%INTERVAL"});
  params.push_back({"ORDERSCOUNT", "%ALGOITERATIONSCOUNT"});
  params.push_back({"RANDOMCOEF", "%RANDOMCOEF"});
  params.push_back({"USERFIRMID", "%USERID"});
  params.push_back({"TRDACCFIRMID", "%FIRMID"});
  return params;
}

QChar FirstOf(const TVynParams& params, const char* name) {
  const QString text = VarToStr(params.Get(name));
  return text.isEmpty() ? QChar() : text.front();
}

/// The row menu or the command of that name of the trading session's windows.
template <class T>
T* FindMainComponent(const QString& name) {
  for (TmdlBaseActions* module : TmdlBaseActions::All()) {
    if (dynamic_cast<TmdlBasePlugin*>(module)) continue;
    if (auto* found = module->findChild<T*>(name, Qt::FindDirectChildrenOnly)) return found;
  }
  return nullptr;
}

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
  Current = this;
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
              .actions = ctxOrders,
              .colors = {{.name = "Own", .caption = "Own Algo-Packets", .back = 0xFFFFFF99}},
              .onFormat = [this](const TVynCell& cell) {
                // Those that the user entered, rather than a colleague of the same firm.
                const TVynRecord* row = cell.Record();
                const TVynColumn* user = fAlgoStorage ? fAlgoStorage->AlgoOrders().cUserID : nullptr;
                if (row && user && row->Table() == user->Table() &&
                    UlmarManager().Principal().IsOwnUser(row->AsString(user))) {
                  cell.ApplyColors("Own");
                }
              }});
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
                          .image = imgWithdraw,
                          .shortcut = "Del",
                          .params = {{"ALGOORDERNO", "%ALGOORDERNO"}},
                          .roles = R7,
                          .onUpdate = [this](TAction& action) { ActiveOrderUpdate(action, OrderNotActive); }},
                         {.transaction = "algo:WD_ALGOORDERS",
                          .confirmation = "withdraw order algo-packet  #<ALGOORDERNO>",
                          .options = {eoHideParams}});
  AlgoOrderWdOwn = Transact("AlgoOrderWdOwn",
                            {.caption = "Withdraw All Own",
                             .category = "Actions",
                             .params = {{"USER", "%%USERID"}},
                             .roles = RF,
                             .onUpdate = VynExecuteActionUpdate()},
                            {.transaction = "algo:WD_ALGOORDERS",
                             .confirmation = "withdraw all own order algo-packets",
                             .options = {eoHideParams},
                             .browsers = {AlgoOrders}});
  AlgoOrderWdUser = Transact("AlgoOrderWdUser",
                             {.caption = "Withdraw User's",
                              .category = "Actions",
                              .params = {{"USER", "%USERID"}},
                              .roles = R5,
                              .onUpdate = VynExecuteActionUpdate()},
                             {.transaction = "algo:WD_ALGOORDERS",
                              .confirmation = "withdraw all user's order algo-packets",
                              .options = {eoHideParams},
                              .browsers = {{AlgoOrders, {aoRequireRecord}}, {AlgoUsers, {aoRequireRecord}}}});
  AlgoOrderWdAll = Transact("AlgoOrderWdAll", {.caption = "Withdraw All...", .category = "Actions", .roles = RF},
                            {.transaction = "algo:WD_ALGOORDERS",
                             .confirmation = "WITHDRAW ORDER ALGO-PACKETS OF ALL USERS OF THE FIRM",
                             .options = {eoForceConfirm}});
  AlgoOrderWdAllAdmin =
      Transact("AlgoOrderWdAllAdmin", {.caption = "Withdraw All...", .category = "Actions", .roles = R5},
               {.transaction = "algo:WD_ALGOORDERS",
                .confirmation = "WITHDRAW ALL ORDER ALGO-PACKETS ON THE MARKET",
                .options = {eoForceConfirm}});
  AlgoOrderWdAllGroup = Multi("AlgoOrderWdAllGroup", {.caption = "Withdraw All...", .category = "Actions"},
                              {.items = {AlgoOrderWdAllAdmin, AlgoOrderWdAll}, .options = {maBorrowImage}});

  const auto suspension = [this](const char* name, const char* caption, const char* transaction, bool firm,
                                 const char* confirmation) {
    const QString id = firm ? "FIRMID" : "USERID";
    const QString title = firm ? "FIRMNAME" : "USERNAME";
    // Each is offered for a row that it would change: suspending an active firm or user, unsuspending a suspended one.
    const bool suspends = QString(transaction).endsWith("_SUSP");
    return Transact(name,
                    {.caption = caption,
                     .category = "Actions.Admin",
                     .params = {{id, "%" + id}, {title, "%" + title}},
                     .roles = R4,
                     .market = mktCurrency,
                     .onUpdate = SuspensionUpdate("STATUS", suspends)},
                    {.transaction = transaction,
                     .store = "ALGO",
                     .confirmation = confirmation,
                     .options = {eoHideParams},
                     .browsers = {{firm ? AlgoFirms : AlgoUsers, {aoRequireRecord}}}});
  };
  AlgoFirmSusp =
      suspension("AlgoFirmSusp", "Suspend Firm", "algo:OPR_FIRM_SUSP", true, "suspend \"<FIRMNAME>\" (<FIRMID>) firm");
  AlgoFirmUnsusp = suspension("AlgoFirmUnsusp", "Unsuspend Firm", "algo:OPR_FIRM_UNSUSP", true,
                              "unsuspend \"<FIRMNAME>\" (<FIRMID>) firm");
  AlgoUserSusp =
      suspension("AlgoUserSusp", "Suspend User", "algo:OPR_USER_SUSP", false, "suspend \"<USERNAME>\" (<USERID>) user");
  AlgoUserUnsusp = suspension("AlgoUserUnsusp", "Unsuspend User", "algo:OPR_USER_UNSUSP", false,
                              "unsuspend \"<USERNAME>\" (<USERID>) user");

  const std::vector<TParamInfo> security = {
      {"SECBOARD", "%SECBOARD"}, {"SECCODE", "%SECCODE"}, {"BUYSELL", "%!BUYSELL"}};
  const auto enter = [&](const char* name, const char* caption, int image, const TTransactionDialogClass& dialog) {
    return Simple(name, {.caption = caption,
                         .category = "Actions",
                         .image = image,
                         .params = security,
                         .roles = RF,
                         .onExecute = [this, &dialog](const PVynContext& context) { EnterTwap(context, dialog); }});
  };
  AlgoOrderEnterTWAP = enter("AlgoOrderEnterTWAP", "Enter TWAP...", imgEnterOrder, ClassOf<TdlgTransAlgoOrder>());
  AlgoOrderSWAPEnterTWAP =
      enter("AlgoOrderSWAPEnterTWAP", "Enter SWAP TWAP...", imgEnterOrder, ClassOf<TdlgTransAlgoOrderSwap>());
  const auto onOrder = [this](TAction& action) { action.setEnabled(OneOrderRow()); };
  const auto showAs = [this](const PVynContext& context) {
    const TVynParams params = context->GetParams();
    ShowDialog(GetTwapDialogClass(InstrumentType(params)), params, dmEnter);
  };
  AlgoOrderCopy = Simple("AlgoOrderCopy", {.caption = "Copy Order Algo-packet...",
                                           .category = "Actions",
                                           .image = imgEditOrder,
                                           .params = CopyParams(),
                                           .roles = RF,
                                           .onUpdate = onOrder,
                                           .onExecute = showAs});
  AlgoOrderEdit =
      Simple("AlgoOrderEdit", {.caption = "Edit...",
                               .category = "Actions",
                               .params = EditParams(),
                               .roles = RF,
                               .onUpdate = [this](TAction& action) { ActiveOrderUpdate(action, EditNotActive); },
                               .onPrepare =
                                   [](const PVynContext& context) {
                                     TVynParams& params = context->GetParams();
                                     const QChar shift = TdlgTransAlgoOrder::ShiftEntryType(params);
                                     if (FirstOf(params, "MKTLIMIT") == u'M' || shift != u' ')
                                       params.Delete("PRICELIMIT");
                                     if (shift == u' ') params.Delete("PRICESHIFT");
                                   },
                               .onExecute = [this](const PVynContext& context) { EditOrder(context); }});
  AlgoOrderFromToolbarTWAP = Simple("AlgoOrderFromToolbarTWAP", {.caption = "Enter TWAP Order Algo-packet...",
                                                                 .category = "Actions",
                                                                 .image = imgEnterOrder,
                                                                 .params = security,
                                                                 .roles = RF,
                                                                 .onExecute = showAs});
  AlgoDefaultLayout = Command("AlgoDefaultLayout", {.caption = "Default Algo-trading Layout"},
                              [this] { LoadDefaultLayoutSheet(true); });

  ctxOrders->Items = {
      AlgoOrderEnterTWAP, AlgoOrderSWAPEnterTWAP, nullptr, {AlgoOrderEdit, {aoDefault}}, AlgoOrderCopy, AlgoOrderWd,
      AlgoOrderWdOwn,     AlgoOrderWdUser,        nullptr, {AlgoOrderIters, {aoDefault}}};
  ctxUsers->Items = {AlgoUserSusp, AlgoUserUnsusp, nullptr, AlgoOrderWdUser};
  ctxFirms->Items = {AlgoFirmSusp, AlgoFirmUnsusp};

  fPanelMenu = std::make_unique<QMenu>();
  fPanelMenu->setObjectName("StatusPanelMenu");
  fPanelMenu->addAction(AlgoDefaultLayout);
  // Holds no entries, so the menu's refresh keeps it hidden, as it does every empty sub-menu.
  fOrderActions = std::make_unique<QMenu>(OrderActions());
  fOrderActions->setObjectName("AlgoOrderActionsMenu");
  fFirmAdmin = std::make_unique<QMenu>(FirmAdmin());
  fFirmAdmin->setObjectName("miFirmAdmin");
  fFirmAdmin->addActions({AlgoFirmSusp, AlgoFirmUnsusp});
  fUserAdmin = std::make_unique<QMenu>(UserAdmin());
  fUserAdmin->setObjectName("miUserAdmin");
  fUserAdmin->addActions({AlgoUserSusp, AlgoUserUnsusp});
}

TmdlAlgo::~TmdlAlgo() {
  if (Current == this) Current = nullptr;
}

TmdlAlgo* TmdlAlgo::Instance() {
  return Current;
}

std::vector<QAction*> TmdlAlgo::SubMenuActions() {
  return {fOrderActions->menuAction(),
          AlgoOrderEnterTWAP,
          AlgoOrderSWAPEnterTWAP,
          nullptr,
          AlgoOrderEdit,
          AlgoOrderCopy,
          AlgoOrderWd,
          AlgoOrderWdOwn,
          AlgoOrderWdUser,
          AlgoOrderWdAllGroup,
          nullptr,
          fFirmAdmin->menuAction(),
          fUserAdmin->menuAction(),
          nullptr,
          AlgoOrders,
          AlgoOrderIters,
          nullptr,
          AlgoSecs,
          AlgoFirms,
          AlgoUsers,
          AlgoTradeTime};
}

std::optional<TVynActionRole> TmdlAlgo::OwnRole(const QString& role) const {
  if (role == "Investor") return apInvestor;
  return std::nullopt;
}

bool TmdlAlgo::IsAlgoDavuzi() const {
  return fUserRole.HasAny(AlgoDavuzi);
}

const TTransactionDialogClass* TmdlAlgo::GetTwapDialogClass(QChar instrumentType) {
  if (instrumentType == u'?') return nullptr;
  return instrumentType == u'W' ? &ClassOf<TdlgTransAlgoOrderSwap>() : &ClassOf<TdlgTransAlgoOrder>();
}

TModalResult TmdlAlgo::ShowDialog(const TTransactionDialogClass* dialogClass, const TVynParams& params,
                                  TDialogMode mode) {
  return BaseMainForm().ShowDialog(dialogClass, params, mode);
}

std::vector<QPointer<TForm>> TmdlAlgo::AlgoDialogs() {
  const auto isTwap = [](const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
      if (qobject_cast<const TdlgTransAlgoOrder*>(widget)) return true;
    }
    return false;
  };
  std::vector<QPointer<TForm>> dialogs;
  for (const QPointer<TForm>& form : std::views::reverse(Forms())) {
    if (form && isTwap(form)) dialogs.push_back(form);
  }
  return dialogs;
}

QChar TmdlAlgo::InstrumentType(const TVynParams& params) {
  return BaseMainForm().GetInstrumentType(params);
}

void TmdlAlgo::EnterTwap(const PVynContext& context, const TTransactionDialogClass& dialogClass) {
  TVynParams& params = context->GetParams();
  if (GetTwapDialogClass(InstrumentType(params)) == &dialogClass) {
    // An algo order's row would reverse the order that it was entered with.
    if (OneOrderRow()) params.Delete("BUYSELL");
  } else {
    params.Clear();
  }
  ShowDialog(&dialogClass, params, dmEnter);
}

void TmdlAlgo::EditOrder(const PVynContext& context) {
  TVynParams params = context->GetParams();
  TfrmTransElemHidden::UpdateOrderBalance(params);
  UlmarManager().Execute("algo:WD_ALGOORDERS", params,
                         {this,
                          [this](TKelmaJob& job) {
                            const TVynParams* withdrawn = job.As<TKelmaExecuteJob>().Params();
                            if (!job.Success || !withdrawn) {
                              ShowTransactionResult(nullptr, job, {});
                              return;
                            }
                            ShowDialog(GetTwapDialogClass(InstrumentType(*withdrawn)), *withdrawn, dmEdit);
                          }},
                         0, kjfEmergentRefresh);
}

void TmdlAlgo::HandleBroadcast(TBroadcast& broadcast) {
  TmdlBasePlugin::HandleBroadcast(broadcast);
  switch (broadcast.Reason()) {
    case irFormCreate: RegisterDefaults(); break;
    case irInitializeDataHandlers:
      fUserRole = GetUserRole(AccessManager().UserRole());
      if (Store()) Store()->SetVisibility(IsAlgoDavuzi() ? viSpecial : viRegular);
      break;
    case irLoadSignalTables: LoadSignalTables(); break;
    case irKelmaSessionOpened:
    case irSettingsChanged: LoadDefaultLayout(); break;
    case irRegisterRelations: RegisterRelations(broadcast.As<TRegisterRelationsBroadcast>().FirmMaster); break;
    case irGrantActionPermissions:
      JoinRowMenus();
      AlgoDefaultLayout->setVisible(broadcast.As<TGrantActionPermissionsBroadcast>().Online && IsConfigured());
      break;
    default: break;
  }
}

void TmdlAlgo::RegisterDefaults() {
  // The test gateway has the production one's name.
  RegisterConnectionDefaults("ALGO", {.ProdServer = "ALGO_GATEWAY",
                                      .ProdService = "8217/8218",
                                      .TestServer = "ALGO_GATEWAY",
                                      .TestService = "10218/10219",
                                      .ProdBridge = "ALGO"});
  ClassOf<TfrBaseBrowse>().RegisterChild(AlgoOrderIters->Code(), ClassOf<TfrAlgoOrderItersBrowse>());
  RegisterNonModalDialogs<TdlgTransAlgoOrder, TdlgTransAlgoOrderSwap>();
}

void TmdlAlgo::JoinRowMenus() {
  if (fRowMenusJoined) return;
  fRowMenusJoined = true;
  // The main window's change and withdrawal stand for those of an algo order while one is chosen.
  for (const auto& [name, action] :
       {std::pair<const char*, TAction*>{"EditGroup", AlgoOrderEdit}, {"WdGroup", AlgoOrderWd}}) {
    if (auto* group = FindMainComponent<TVynMultiAction>(name)) group->Items.push_back(action);
  }
  // After the order entries that the instruments' and the book's menus begin with.
  const auto join = [this](const char* name, int position) {
    TVynActionGroup* group = FindMainComponent<TVynActionGroup>(name);
    if (!group) return;
    TVynActionItems& items = group->Items;
    const auto at = items.begin() + std::min<std::ptrdiff_t>(position, std::ssize(items));
    items.insert(at, {AlgoOrderFromToolbarTWAP, {aoRequireRecord, aoNoImage}});
  };
  join("ctxOrderbook", 2);
  join("ctxSecs", 3);
}

void TmdlAlgo::LoadSignalTables() {
  if (!Client() || !Client()->ConnectEstablished() || !Fired(irLoadSignalTables)) return;
  for (const char* table : {"ALGO:BOARDS", "ALGO:SECURITIES"}) UlmarManager().LoadTable(table, {}, false, {}, tltLoad);
}

void TmdlAlgo::RegisterRelations(TMasterPeer* firmMaster) {
  if (firmMaster) firmMaster->Add(AlgoOrders, "FIRMID", rkImplicit, TVynParamOptions{poStorable, poFirmId});
  TMasterPeer& orders = TfmBaseMain::MainForm()->RelationsManager().RegisterMaster(AlgoOrders, "ALGOORDERNO");
  orders.Add(AlgoOrderIters, "ALGOORDERNO", rkExplicit, poStorable);
}

void TmdlAlgo::SessionStoreCreated(TVynStore& store) {
  fNeedChildrenUpdate = true;
  fStaleDialogs = AlgoDialogs();
  fAlgoStorage = std::make_unique<TAlgoStorage>(store, &UlmarManager(), IsAdministrator());
  // The iterations window is linked to its order, and offers no number of its own to type.
  const QString table = AlgoOrderIters->TableToLoad.isEmpty() ? AlgoOrderIters->Table : AlgoOrderIters->TableToLoad;
  TKelmaMessage* message = Client() && Client()->Market() ? Client()->Market()->Tables.Find(table) : nullptr;
  if (TKelmaField* field = message ? message->Input.Find("ALGOORDERNO") : nullptr) {
    field->SetFlags(field->Flags + kffDisabled);
  }
}

void TmdlAlgo::SessionStoreReset() {
  fAlgoStorage.reset();
}

void TmdlAlgo::SessionConnected() {
  LoadSignalTables();
}

void TmdlAlgo::SessionLost() {
  fNeedChildrenUpdate = true;
}

void TmdlAlgo::SessionTimer() {
  if (!fNeedChildrenUpdate) return;
  fNeedChildrenUpdate = false;
  TfmBaseMain::MainForm()->MDIManager().UpdateChildren();
  // The dialogs of a rebuilt store would send to the session that went. Those opened since, before this tick, send
  // to this one and stay.
  if (!Connected()) return;
  for (const QPointer<TForm>& form : std::exchange(fStaleDialogs, {})) {
    if (form) form->Close();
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

void TmdlAlgo::ActiveOrderUpdate(TAction& action, const TText& notActive) const {
  if (OneActiveOrderRow()) return action.setEnabled(true);
  const TVynRecord* row = OneOrderRow() ? Host().GetActiveBrowser()->GetCurrent() : nullptr;
  if (!row) return action.setEnabled(false);
  action.Refuse([&] { return notActive(row->AsString("ALGOORDERNO")); });
}

}  // namespace salvent
