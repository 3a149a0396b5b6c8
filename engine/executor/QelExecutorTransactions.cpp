#include "engine/UlmarManager.h"
#include "engine/executor/QelExecutor.h"
#include "engine/executor/SessionCoordinator.h"
#include "settings/Settings.h"
#include "store/criteria/ParamsXml.h"

namespace salvent {
namespace {

constexpr char ExecuteSource[] = "TQelExecutor.Execute";
constexpr char TransLogName[] = "SYS_TRANSLOG";

bool AllowedInDemoMode(const QString& transaction) {
  static const QStringList allowed = SplitCommaText(
      u"CHANGE_LANGUAGE CHANGE_PASSWORD MESSAGE_SEND SET_FIRMRELATION USER_HEARTBEAT CLEAR_RM_PRODUCT_SPREAD "
      "CLEAR_RM_TRDACC_PRICERANGE SET_BANKACC_FCLIMIT2 SET_BANKACC_FULLCOVERED SET_HOLD_FCLIMIT2 SET_HOLD_LIMITS "
      "SET_LIMIT2 SET_RM_CALC_PERCENT SET_RM_COLLATERAL SET_RM_PRICERANGE_FIRM SET_RM_PRODUCT_SPREAD "
      "SET_RM_TRDACC_PRICERANGE SET_TRDACC_CHECK_HOLDINGS SET_TRDACC_FULLCOVERED SET_U_BOARD_ACCESS SET_U_HOLD_LIMIT "
      "SET_U_LIMIT_PARAMS SET_U_ORDER_LIMIT SET_U_POSN_LIMIT SET_U_SECUNIQ_ACCESS SET_U_SEC_ACCESS "
      "SET_U_TRDACC_BOARD_RESTR");
  return IndexText(transaction, allowed) >= 0;
}

/// Gives the job its parameter text, or throws the reason why it can't be sent.
void Prepare(TKelmaExecuteJob& job, const QString& name, const TQelClient& client) {
  if (IsDemoMode() && !AllowedInDemoMode(name)) {
    throw EQELError(Format(TranslateQELConst("NoTransInDemoMode"), name), ExecuteSource);
  }
  if (!job.KelmaMsg) {
    const TKelmaIface& market = client.BoundMarket(Format("TQelExecutor.Execute(sys_idx=%d)", client.SystemIndex()));
    throw EQELError(Format("Transaction \"%s\" is not found on market \"%s\"", name, market.Name), ExecuteSource);
  }
  job.ParamString = job.KelmaMsg->ConstructParamString(job.Params());
}

QString SerializeParams(const QString& transaction, const TVynParams& params) {
  if (IndexText(transaction, {"CHANGE_PASSWORD", "OPR_USER_PASSWORD", "SET_USER_PASSWORD"}) < 0) {
    return ParamsToStr(params);
  }
  TVynParams hidden = params;
  for (int i = 0; i < hidden.Count(); ++i) {
    if (hidden[i].Name().endsWith("PW")) hidden[i].SetValue("****");
  }
  return ParamsToStr(hidden);
}

/// Cuts the text to the column's length.
void SetText(TVynRecord& row, const char* name, const QString& text) {
  const TVynColumn* column = row.Table()->Columns().GetName(name);
  row.SetDataC(column, text.left(column->Length()));
}

}  // namespace

void TQelExecutor::Execute(const QString& name, TParamsRef params, TKelmaJobDoneEvent onDone, std::int64_t userRef,
                           TKelmaJobFlags flags, TQelClient* client) {
  TQelClient& asked = client ? *client : Principal();
  const TKelmaIface* market = asked.ReadyMarket();
  TKelmaMessage* transaction = market ? market->Transactions.Find(name) : nullptr;
  TQelClient& sender = transaction ? GetClient(transaction->SystemIndex) : asked;

  const auto job = transaction ? std::make_shared<TKelmaExecuteJob>(*transaction, params, flags)
                               : std::make_shared<TKelmaExecuteJob>(name, params, flags);
  job->UserRef = userRef;
  job->OnDone = std::move(onDone);
  try {
    Prepare(*job, name, asked);
  } catch (const EQELError& error) {
    job->Cancel(TranslateQELConst("TransactionCancelled"), error.Message(), job->Silent);
  }
  // The log row is written once the transaction is on its way, so that it costs the transaction no time: the worker
  // reads nothing that the log writes, and the result comes back through the event loop, after the row is there.
  sender.JobQueue().EnqueueJob(job);
  if (transaction && !flags.Has(kjfDoNotLog)) LogTransaction(*job);
}

TVynTable& TQelExecutor::TransLog() const {
  TQelClient& master = fCoordinator.Master();
  TVynTable& log = *master.Store()->Tables().GetTable(TransLogName);
  if (!log.Options().Has(vtoOnceLoaded)) master.Executor().LoadTable(TransLogName);
  return log;
}

void TQelExecutor::LogTransaction(TKelmaExecuteJob& job) const {
  TQelClient& master = fCoordinator.Master();
  TVynTable& log = TransLog();
  std::unique_ptr<TVynRecord> row = log.NewRow();
  row->SetDataN("TRANSNO", log.Records().Count() + 1);
  if (const TDateTime now = master.SystemDateTime().SystemDateTime()) row->SetDataN("TIME", Variant::Date(now));
  SetText(*row, "TRANSACTION", MakeQelName(GetClient(job.SystemIndex).ID(), job.KelmaMsg->Name));
  if (job.Params()) SetText(*row, "PARAMS", SerializeParams(job.KelmaMsg->Name, *job.Params()));
  if (const TVynRecord* added = log.Records().Add(std::move(row))) job.SetTransLogRow(*added);
}

void TQelExecutor::LogTransactionResult(const TKelmaExecuteJob& job) {
  TVynRecord* row = job.TransLogRow();
  if (!row) return;
  row->Modify([&] {
    row->SetDataN("EXECTIME", job.KavrExecTime);
    // Until the exchange's tables tell, neither.
    row->SetDataN("STATUS", job.OutcomeUnknown ? Variant(Null) : Variant(job.Success ? "Y" : "N"));
    SetText(*row, "MESSAGE",
            job.OutcomeUnknown ? Format(TranslateQELConst("OutcomeUnknownLog"), job.ErrorMsg) : job.ErrorMsg);
  });
}

void TQelExecutor::LogonChanged(const TQelClient& client, const QString& newPassword) {
  if (!client.IsPrincipal()) return;
  TUlmarManager::Instance()->RegisterConnectParam("Password", newPassword, true);
  // The engine has already changed it everywhere; the other connections only have to learn it.
  const TVynParams params{{"CURRENTPW", newPassword}, {"NEWPW", newPassword}};
  for (TQelClient* other : Clients()) {
    if (other == &client || !other->IsConnectParamsConfigured()) continue;
    Execute("CHANGE_PASSWORD", params, {}, 0, {kjfNotWaitable, kjfSilent, kjfDoNotLog}, other);
  }
}

}  // namespace salvent
