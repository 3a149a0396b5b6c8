#include "engine/jobs/KelmaJob.h"

#include "engine/QELConsts.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {
namespace {

struct TJobName {
  const char* Member;
  const char* TitleKey;
};

/// By ordinal.
constexpr TJobName JobNames[] = {
    {"kjtConnect", "JobConnect"},       {"kjtDisconnect", "JobDisconnect"}, {"kjtSelectBoards", "JobSelectBoards"},
    {"kjtLoadTable", "JobLoadTable"},   {"kjtRefresh", "JobRefresh"},       {"kjtExecute", "JobExecute"},
    {"kjtCloseTable", "JobCloseTable"}, {"kjtDelayedLoadTable", nullptr},   {"kjtExtData", "JobExtData"},
    {"kjtClearJobQueue", nullptr},      {"kjtCertInfo", "JobCertInfo"},     {"kjtGoOffline", nullptr},
};

/// A gateway ends a page once it has this many bytes.
constexpr qsizetype PartialReplySize = 15000;
/// The router leaves up to this much of a full packet unused.
constexpr std::uint32_t PacketSlack = 4096;

}  // namespace

void TKelmaJob::SetResult(bool success, TQELResult code, const QString& errorClass, const QString& text,
                          const QString& source) {
  Success = success;
  ErrorCode = code;
  ErrorClass = errorClass;
  ErrorMsg = text.isEmpty() ? errorClass : text;
  if (!source.isEmpty()) ErrorSource = source;
}

void TKelmaJob::Failed(TQELResult code, const QString& errorClass, const QString& text, const QString& source) {
  SetResult(false, code, errorClass, text, source);
}

void TKelmaJob::Cancel(const QString& errorClass, const QString& text, bool silent) {
  if (!CanCancel || JobState != kjsNew) throw Exception("Can't cancel job");
  Failed(QEL_CANCELLED, errorClass, text, "TKelmaJob.Cancel");
  JobState = kjsCancelled;
  Silent = silent;
}

void TKelmaJob::SetKelmaData(const TQELMsg* reply) {
  KelmaData.reset();
  if (reply) KelmaData.emplace(reinterpret_cast<const char*>(reply + 1), reply->DataLen);
}

bool TKelmaJob::AllDataGot() const {
  if (KavrPacketSize != 0) return KavrDataSize < KavrPacketSize - PacketSlack;
  return !KelmaData || KelmaData->size() < PartialReplySize;
}

bool TKelmaJob::IsTableJob() const {
  return JobType == kjtLoadTable || JobType == kjtCloseTable || JobType == kjtDelayedLoadTable;
}

QString TKelmaJob::GetJobTitle(bool translated) const {
  const TJobName& name = JobNames[static_cast<int>(JobType)];
  if (!translated) return name.Member;
  return name.TitleKey ? TranslateQELConst(name.TitleKey) : QString();
}

QString TKelmaJob::JobDetails(bool brief) const {
  return brief ? GetJobTitle(true) + "..." : GetJobTitle(false);
}

QString TKelmaJob::ErrorDetails() const {
  return Format(TranslateQELConst("KelmaJobInfo"), TKelmaJob::GetJobTitle(false), ErrorClass, ErrorCode, ErrorMsg,
                ErrorSource);
}

int TKelmaJob::ErrorMsgCode() const {
  const qsizetype open = ErrorMsg.indexOf(u'(');
  const qsizetype length = ErrorMsg.indexOf(u')') - open - 1;
  if (open < 0 || length < 1 || length > 5) return 0;
  return StrToIntDef(Trim(ErrorMsg.sliced(open + 1, length)), 0);
}

}  // namespace salvent
