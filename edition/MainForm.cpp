#include "edition/MainForm.h"

#include "admin/modules/AdministrationModule.h"
#include "admin/modules/FirmAdminModule.h"
#include "admin/modules/RiskParamsModule.h"
#include "admin/sma/SMALimitsModule.h"
#include "edition/negdeals/NegdealCommands.h"
#include "edition/orders/OrderCommands.h"
#include "edition/orders/OrderInfoCommands.h"
#include "edition/reports/ReportsCur.h"
#include "edition/tables/MarketTables.h"
#include "edition/tables/SecurityPairs.h"
#include "edition/transfers/TransferCommands.h"
#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "market/members/MembersModule.h"
#include "market/netting/LiquidationNetting.h"
#include "plugins/base/EditionPlugins.h"
#include "risk/positions/PositionsModule.h"
#include "risk/whatif/WhatIfCommands.h"
#include "settings/access/AccessManager.h"
#include "settings/valuesets/ExternalValueSet.h"
#include "settings/valuesets/ValueSets.h"
#include "store/model/VynStore.h"
#include "ui/shell/menus/MenuPlan.h"
#include "ui/transactions/frames/TransElemTrdAccFrame.h"

namespace salvent {
namespace {

constexpr TText ValueSetFirms{"ValueSetFirms", "Counterparty"};
constexpr TText ValueSetBrokerRefs{"ValueSetBrokerRefs", "BrokerRef"};
constexpr TText ValueSetMatchRefs{"ValueSetMatchRefs", "MatchRef"};
constexpr TText ValueSetCpTrdAccs{"ValueSetCpTrdAccs", "Cp. Account"};

/// The central counterparty, in whose name liquidation netting enters its orders.
constexpr char CentralCounterpartyFirm[] = "KLZ000100000";
constexpr char CentralCounterpartyAccount[] = "KLZ0001CURR0";

void AddExternalSet(TValueSets& sets, TValueSetType type, const QString& caption, const QString& table,
                    const QStringList& fields, const QStringList& linkedTables) {
  sets.Add(
      std::make_unique<TExternalValueSet>(TValueSetInfo{type, caption, table, fields, fields, fields}, linkedTables));
}

}  // namespace

bool TfmMain::IsAdministrator() const {
  return !AccessManager().UserRoleSafe().isEmpty() && AccessManager().MemberOf("Admins");
}

void TfmMain::CreateValueSets(TValueSets& sets) {
  TfmBaseMain::CreateValueSets(sets);
  if (AccessManager().MemberOf("Davuzis") && !sets.GetSet(vstFirms)) {
    sets.Add(std::make_unique<TValueSet>(TValueSetInfo{.id = vstFirms,
                                                       .name = ValueSetFirms(),
                                                       .table = "FIRMS",
                                                       .idFields = {"FIRMID"},
                                                       .displayFields = {"FIRMNAME"},
                                                       .choiceFields = {"FIRMNAME", "FIRMID"},
                                                       .filter = Format("TYPE & %d != 0", DefaultCpFirmTypeMask)}));
  }
  if (!AccessManager().MemberOf("Traders")) return;

  const bool hasClients = UlmarManager().Market()->Options.Has(kmoClientCode);
  if (hasClients) {
    AddExternalSet(sets, vstBrokerRefs, ValueSetBrokerRefs(), "SYS_BROKERREFS", {"ACCOUNT", "CLIENTCODE", "REFERENCE"},
                   {"TRDACC", "CLIENTCODES"});
  }
  AddExternalSet(sets, vstMatchRefs, ValueSetMatchRefs(), "SYS_MATCHREFS", {"MATCHREF"}, {});
  if (hasClients)
    AddExternalSet(sets, vstCpTrdAccs, ValueSetCpTrdAccs(), "SYS_CPTRDACC", {"FIRMID", "ACCOUNT"}, {"FIRMS"});
}

void TfmMain::FormCreate() {
  TfmBaseMain::FormCreate();
  TfrmTransElemTrdAcc::LoadOwnTrdAccWithParam = true;
  TfrmTransElemTrdAcc::ShowClearingBankAccID = true;
  TfrmTransElemTrdAcc::OnGetDefaultAccount = std::bind_front(&TfmMain::GetDefaultAccount, this);
  TLiquidationNetting::CentralCounterpartyFirmID = CentralCounterpartyFirm;
  TLiquidationNetting::CentralCounterpartyAccount = CentralCounterpartyAccount;
}

void TfmMain::UpdateCaption(QString& addendum) {
  TfmBaseMain::UpdateCaption(addendum);
  addendum += TLiquidationNetting::StatusMessage();
}

void TfmMain::BeforeDestruction() {
  TfrmTransElemTrdAcc::OnGetDefaultAccount = nullptr;
  TfmBaseMain::BeforeDestruction();
}

void TfmMain::GetDefaultAccount(const QString& /*board*/, const QString& firm, Variant& account) {
  const auto tableOf = [this](const QString& action) { return MainStore().Tables().Find(BrowseAction(action).Table); };
  const TVynTable* bankAccounts = tableOf("BankAcc");
  const TVynTable* tradingAccounts = tableOf("TrdAcc");
  if (!bankAccounts || !tradingAccounts) return;

  QString bankAccount;
  for (const TVynRecord* row : bankAccounts->Records()) {
    if (row->AsString("FIRMID") != firm) continue;
    // Only the firm's single settlement account says which trading account is meant.
    if (!bankAccount.isEmpty()) return;
    bankAccount = row->AsString("BANKACCID");
  }
  if (bankAccount.isEmpty()) return;
  for (const TVynRecord* row : tradingAccounts->Records()) {
    if (row->AsString("FIRMID") == firm && row->AsString("BANKACCID") == bankAccount) {
      account = row->GetDataN("TRDACCID");
      return;
    }
  }
}

void TfmMain::CreateModules() {
  TfmBaseMain::CreateModules();
  AddModule<TMembersModule>();
  AddModule<TMarketTables>();
  AddModule<TSecurityPairs>();
  AddModule<TmdlPositions>();
  AddModule<TmdlReportsCur>();
  AddModule<TOrderCommands>();
  AddModule<TNegdealCommands>();
  AddModule<TmdlSMALimits>();
  AddModule<TmdlAdministration>();
  AddModule<TmdlRiskParams>();
  AddModule<TWhatIfCommands>();
  AddModule<TTransferCommands>();
  AddModule<TOrderInfoCommands>();
  AddModule<TmdlFirmAdmin>();
}

std::unique_ptr<TPluginManager> TfmMain::CreatePluginManager() {
  return std::make_unique<TCxPluginManager>();
}

void TfmMain::PlanMenus(TMenuPlan& plan) {
  const QStringList trading = {"Orderbook", "Negdealbook",    "-",         "Orders", "Negdeals",
                               "Quotes",    "TransferOrders", "Transfers", "Trades", "Positions"};
  const QStringList reference = {"Markets", "Instruments", "SettleCodes"};
  const QStringList accounts = {"Users", "BankAcc", "TrdAcc", "-", "FirmUsers", "FirmBankAcc", "FirmTrdAcc"};
  const QStringList clearing = {"RiskUsers", "RiskFirmUsers", "RiskBankAcc", "RiskTrdAcc", "RiskTrades"};
  const QStringList reports = {"-", "UsTrades", "MarginCalls", "SentReports", "ReceivedReports", "Reports"};

  plan.InsertAfter("TableMenu", "Secs", trading + reports);
  plan.InsertAfter("MarketDataMenu", "Boards", reference);
  plan.Append("ParticipantsMenu", accounts);
  plan.Append("ClearingMenu", clearing);
  plan.Append("AdminMenu", {"-", "LiqNetting"});
  PlanAdministration(plan);
  PlanRiskParams(plan);
  plan.Append("QueryMenu", QStringList{"-"} + TWhatIfCommands::ActionNames() + QStringList{"-", "FirmPosBySettle"});
  PlanFirmAdmin(plan);
  PlanSMALimits(plan);

  plan.InsertAfter("ClassicTableMenu", "Secs", trading + reports);
  plan.InsertAfter("ClassicTableMenu", "Boards", reference);
  plan.InsertAfter("ClassicTableMenu", "Firms", accounts);
  plan.InsertAfter("ClassicTableMenu", "RiskFirms", clearing);

  const QStringList orders = {"OrderFromMenu", "OrderBuy", "OrderSell",         "-",           "EditOrder",
                              "CopyOrder",     "WdOrders", "WdOrdersCondition", "WdOrdersOwn", "-"};
  const QStringList executionReports = {"Report",          "ReportComplex",     "SimpleReportIntermidiate",
                                        "SimpleReport",    "ReportAcceptGroup", "ReportEdit",
                                        "ReportWdGroup",   "ReportWdOwn",       "ReportWdAll",
                                        "ReportViewGroup", "CancelTradeGroup",  "-"};
  const QStringList deals = {"NegdealComplex",
                             "NegdealComplexCP",
                             "NegdealSwapComplex",
                             "NegdealSwapComplexCP",
                             "NegdealEdit",
                             "NegdealCopy",
                             "NegdealWd",
                             "NegdealReject",
                             "NegdealWdCondition",
                             "NegdealRejectCondition",
                             "-"};
  const QStringList transfers = {"Transfer", "TransferComplex", "RiskTransfer", "-"};
  plan.Prepend("ActionMenu", orders + executionReports + deals + transfers);
  plan.InsertAfter("QueryMenu", "OneOrderInfo", {"OrderInfo", "PriceLimits"});

  plan.InsertAfter("StandardToolbar", "TransLog", {"-", "EditGroup", "WdGroup"});
  plan.Add({"TablesToolbar", {}, {"Orderbook", "Orders", "Trades", "Positions"}});
}

void TfmMain::RegisterToolbars() {
  TfmBaseMain::RegisterToolbars();
  StandardToolbar->show();
  OfferToolbar(TablesToolbar, "Market Tables", dkTop, "TablesTBMenu", "&Market Tables");
  TablesToolbar->show();
}

}  // namespace salvent
