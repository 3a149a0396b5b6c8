#include "engine/jobs/MessageJobs.h"

#include "engine/model/KelmaMessage.h"
#include "platform/CodePages.h"
#include "store/VynData.h"

namespace salvent {

TKelmaParamedJob::TKelmaParamedJob(TKelmaJobType type, TKelmaMessage& message, const TVynParams* params)
    : TKelmaJob(type), KelmaMsg(&message), MessageName(message.GetIfaceName()), fCaption(message.DisplayName()) {
  SystemIndex = message.SystemIndex;
  if (params) fParams = *params;
}

TKelmaParamedJob::TKelmaParamedJob(TKelmaJobType type, const QString& name, const TVynParams* params)
    : TKelmaJob(type), KelmaMsg(nullptr), MessageName(name), fCaption(name) {
  if (params) fParams = *params;
}

QString TKelmaParamedJob::GetJobTitle(bool translated) const {
  const QString title = TKelmaJob::GetJobTitle(translated);
  return translated ? Format("%s \"%s\"", title, fCaption) : Format("%s(%s)", title, MessageName);
}

TKelmaLoadTableJob::TKelmaLoadTableJob(TKelmaMessage& table, const TVynParams* params, bool complete,
                                       TTableLoadType loadType)
    : TKelmaParamedJob(kjtLoadTable, table, params),
      Updateable(table.Flags.Has(kmfUpdateable)),
      Complete(complete || !Updateable),
      CompleteWait(!Complete && table.Flags.Has(kmfCompleteWait)),
      CloseOnExit(table.IsTeTable() && table.Storable == sttNone),
      LoadType(loadType) {
  ParamString = table.CheckInputParams(table.ConstructParamString(params, loadType == tltInfoRequest), false);
}

void TKelmaLoadTableJob::DelayLoad(bool waitForExternalLookup) {
  JobType = kjtDelayedLoadTable;
  WaitForExternalLookup = waitForExternalLookup;
}

TKelmaExecuteReply::TKelmaExecuteReply(const TQELTransReply& reply)
    : ErrCode(reply.ErrCode), MsgCode(reply.MsgCode), MsgText(FromAnsi(reply.MsgText)) {
  for (const TQELTransParam& param : std::span(reply.Params, reply.ParamCount)) {
    Params << Trim(FromAnsi(param.Name)) + '=' + Trim(FromAnsi(param.Value));
  }
}

QString TKelmaExecuteReply::GetParam(const QString& name) const {
  const auto found = std::ranges::find(Params, name, [](const QString& line) { return NameOf(line); });
  return found == Params.end() ? QString() : ValueOf(*found);
}

TKelmaExecuteJob::TKelmaExecuteJob(TKelmaMessage& transaction, const TVynParams* params, TKelmaJobFlags flags)
    : TKelmaParamedJob(kjtExecute, transaction, params),
      Flags(flags),
      MultiReply(transaction.TransactionType != ktrSingleReply) {
  Silent = flags.Has(kjfSilent);
}

TKelmaExecuteJob::TKelmaExecuteJob(const QString& name, const TVynParams* params, TKelmaJobFlags flags)
    : TKelmaParamedJob(kjtExecute, name, params), Flags(flags), MultiReply(false) {
  Silent = flags.Has(kjfSilent);
}

const TKelmaExecuteReply& TKelmaExecuteJob::Reply(int index) const {
  CheckListIndex(index, ReplyCount());
  return Replies[index];
}

TVynRecord* TKelmaExecuteJob::TransLogRow() const {
  return fTransLog ? fTransLog->Records().FindRowID(fTransLogRowID) : nullptr;
}

void TKelmaExecuteJob::SetTransLogRow(const TVynRecord& row) {
  fTransLog = row.Table();
  fTransLogRowID = row.RowID();
}

}  // namespace salvent
