#include "edition/reports/ReportsCur.h"

#include "market/members/UserFirmJunction.h"
#include "market/settings/CXSettings.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/MultiAction.h"
#include "ui/shell/BaseMainForm.h"

namespace salvent {
namespace {

constexpr char UsTradeFields[] =
    "TRADENO,TYPE,STATUS,URGENCYFLAG,SECCODE,BUYSELL,BALANCE,PRECISEBALANCE,AMOUNT,CURRENCYID,SETTLEDATE,TRDACCID,"
    "CPFIRMID.TEXT,REPORTNO,CPREPORTNO";
/// The unsettled trades of the currency market's boards.
constexpr std::int64_t UsTradeOrderMethods = 0x1000200404;

TParamInfo TypeCriterion(const char* value, TVynRelation relation) {
  return {.name = "TYPE", .value = value, .relation = relation, .options = {poStorable, poCriteria}, .visible = false};
}

}  // namespace

TmdlReportsCur::TmdlReportsCur(TfmBaseMain& main) : TmdlReports(main) {
  TVynActionGroup* ctxUsTrades = Group("ctxUsTrades");
  TVynActionGroup* ctxMarginCalls = Group("ctxMarginCalls");
  const auto loadReports = [this](const PVynContext&) { Main.PendingTables << ReceivedReports->Table; };
  // Both are the unsettled trades, told apart by the trade's type.
  const auto tradesOfType = [&](const char* name, const char* caption, TParamInfo type, TVynActionGroup* actions) {
    return Browse(name,
                  {.caption = caption,
                   .category = "Tables",
                   .image = imgTrades,
                   .params = {std::move(type)},
                   .orderMethods = UsTradeOrderMethods,
                   .onPrepare = loadReports},
                  {.table = "USTRADES",
                   .fields = UsTradeFields,
                   .order = "TRADENO",
                   .options = {boKeepOnLast, boRowHilight},
                   .actions = actions});
  };
  UsTrades = tradesOfType("UsTrades", "&Unsettled Trades", TypeCriterion("C", prNE), ctxUsTrades);
  // Neither cancellations nor margin calls; the report dialog takes the last letter out to offer margin calls.
  UsTrades->Params.Find("TYPE")->SetItems({{"C"}, {"c"}, {"D"}});
  MarginCalls = tradesOfType("MarginCalls", "Margin Ca&lls", TypeCriterion("D", prEQ), ctxMarginCalls);

  ctxUsTrades->Items = {{Report, aoRequireRecord},
                        {ReportComplex, aoRequireRecord},
                        {SimpleReportIntermidiate, aoRequireRecord},
                        {SimpleReport, aoRequireRecord},
                        nullptr,
                        {UsTradesAccept, {aoRequireRecord, aoDefault}},
                        {ReportEdit, aoRequireRecord},
                        {ReportWdGroup, aoRequireRecord},
                        nullptr,
                        {CancelTradeGroup, aoRequireRecord},
                        {EarlySettleUsTrade, aoRequireRecord},
                        {OpenRepoSettleUsTrade, aoRequireRecord},
                        {TransferSettleUsTrade, aoRequireRecord},
                        nullptr,
                        CustodianConfirmGroup,
                        CustodianDeclineGroup};
  ctxMarginCalls->Items = {{Report, aoRequireRecord},
                           {ReportComplex, aoRequireRecord},
                           {CancelTradeGroup, aoRequireRecord},
                           nullptr,
                           {UsTradesAccept, {aoRequireRecord, aoDefault}},
                           {ReportEdit, aoRequireRecord},
                           {ReportWd, aoRequireRecord}};
}

TVynBrowseAction* TmdlReportsCur::GetPositionsAction() const {
  return qobject_cast<TVynBrowseAction*>(Main.FindAction("Positions"));
}

bool TmdlReportsCur::GetSeparateAdminReports() const {
  return CXProfile().SeparateNegdeals;
}

void TmdlReportsCur::GatherAdminParams(TVynParams& params, const Variant& firmId) const {
  TmdlReports::GatherAdminParams(params, firmId);
  params.Put("FIRMID", firmId);
  // An operator acts in the name of the firm's user.
  const TUserFirmJunction* junction = TUserFirmJunction::Instance();
  const QString user = junction && VarAssigned(firmId) ? junction->UserOfFirm(VarToStr(firmId)) : QString();
  if (!user.isEmpty()) params.Put("USERFIRMID", user);
}

}  // namespace salvent
