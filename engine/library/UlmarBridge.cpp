#include "engine/library/UlmarBridge.h"

#include <chrono>

#include <QScopeGuard>

#include "engine/QELConsts.h"
#include "foundation/translation/Translator.h"
#include "foundation/utils/Utils.h"
#include "platform/CodePages.h"
#include "platform/Text.h"

namespace salvent {
namespace {

constexpr int LatestStructureVersion = 3;
constexpr TQELConnStats NoStats{.Size = sizeof(TQELConnStats)};

}  // namespace

QString QELLibraryPath(TVandrelDllType kind, bool offline) {
  const char* folder = offline ? "offline/" : kind == dllBridge ? "bridge/" : "";
  return MainExecutablePath() + folder + "libvandrel.so";
}

QString GetKavrStr(TQELResult result, const TQELMsg* reply) {
  constexpr TQELResult WithText[] = {QEL_NOTSUPPORTED, QEL_TSUNAVAIL, QEL_TSREJECTED, QEL_CRITICAL, QEL_TSERROR};
  if (std::ranges::count(WithText, result) == 0 || !reply || reply->DataLen > 4095) return {};
  QByteArrayView text(reinterpret_cast<const char*>(reply + 1), reply->DataLen);
  while (!text.isEmpty() && (static_cast<unsigned char>(text.back()) <= ' ' || text.back() == '.')) text.chop(1);
  return FromAnsi(text);
}

template <class Function, class... Args>
auto TUlmarBridge::Timed(Function function, Args... args) {
  using namespace std::chrono;
  const auto count = qScopeGuard([this, start = steady_clock::now()] {
    fExecTime += duration_cast<microseconds>(steady_clock::now() - start).count();
  });
  return function(args...);
}

template <class Function, class... Args>
TQELAnswer TUlmarBridge::CallForText(Function function, Args... args) {
  char text[QEL_TEXT_SIZE + 1] = {};
  const TQELResult code = Timed(function, args..., text);
  return {code, FromAnsi(static_cast<const char*>(text))};
}

template <class Function, class... Args>
TQELAnswer TUlmarBridge::CallForReply(Function function, Args... args) {
  if (!function) return {QEL_NOTSUPPORTED};
  TQELMsg* reply = nullptr;
  const TQELResult code = Timed(function, fHandle.load(), args..., &reply);
  return {code, GetKavrStr(code, reply), code >= 0 ? reply : nullptr};
}

QByteArray TUlmarBridge::CallForBytes(decltype(&QELGetSnapshot) function) {
  unsigned char* bytes = nullptr;
  int length = 0;
  if (Timed(function, fHandle.load(), &bytes, &length) != QEL_OK || length <= 0) return {};
  return {reinterpret_cast<const char*>(bytes), length};
}

bool TUlmarBridge::LoadQELApi(TKelmaConnectJob& job) {
  const bool offline = !GetParam(job.ConnectParams, "OfflinePath").isEmpty();
  const QString path = QELLibraryPath(job.DllKind, offline);
  const std::scoped_lock lock(fQELApiGuard);
  // A library with a live connection stays, and the job is then refused for that reason.
  if (fQELApi && (path == fPath || HasHandle())) return true;
  try {
    fQELApi.reset();
    fQELApi = std::make_unique<TQELApi>(path);
  } catch (const Exception& error) {
    job.Failed(QEL_NOTSUPPORTED, Format(TranslateQELConst("DllLoadError"), path), error.Message(), "LoadQELApi");
    return false;
  }
  fPath = path;
  fOfflineMode = offline;
  return true;
}

QString TUlmarBridge::GetErrorMessage(TQELResult code) const {
  const std::scoped_lock lock(fQELApiGuard);
  if (!fQELApi) return TranslateQELConst("NotConnected");
  if (!fQELApi->QELErrorMsgEx) return FromAnsi(fQELApi->QELErrorMsg(code));
  return FromAnsi(fQELApi->QELErrorMsgEx(code, ToAnsi(Translator().Language()).constData()));
}

TQELAnswer TUlmarBridge::GetConnectionStatsAsync(TQELConnStats& stats) const {
  const std::scoped_lock lock(fQELApiGuard);
  stats = NoStats;
  TQELResult code = QEL_NOTCONNECTED;
  if (fQELApi) code = fQELApi->QELConnectionStats ? fQELApi->QELConnectionStats(fHandle, &stats) : QEL_NOTSUPPORTED;
  if (code == QEL_INVALIDCONNECT) stats = fDeathStats;
  return {code, GetErrorMessage(code)};
}

void TUlmarBridge::ResetStats() {
  const std::scoped_lock lock(fQELApiGuard);
  fDeathStats = NoStats;
}

TQELAnswer TUlmarBridge::Connect(TKelmaConnectJob& job) {
  const QByteArray params = ToAnsi(job.ParamString);
  TQELAnswer answer;
  if (fQELApi->QELConnectEx) {
    TQELExecTransResult result{};
    answer.Code = Timed(fQELApi->QELConnectEx, params.constData(), &result);
    if (result.ReplyCount > 0) answer.Text = FromAnsi(result.Replies->MsgText);
    if (result.ReplyCount > 0 && answer.Code >= 0) job.ReadLogonReply(*result.Replies);
  } else {
    answer = CallForText(fQELApi->QELConnect, params.constData());
  }
  if (answer.Code >= 0) fHandle = answer.Code;
  return answer;
}

TQELAnswer TUlmarBridge::Disconnect() {
  if (!fQELApi) return {QEL_NOTCONNECTED, GetErrorMessage(QEL_NOTCONNECTED)};
  TQELConnStats stats;
  GetConnectionStats(stats);
  {
    const std::scoped_lock lock(fQELApiGuard);
    fDeathStats = stats;
  }
  const TQELResult code = Timed(fQELApi->QELDisconnect, fHandle.exchange(-1));
  const TQELAnswer answer{code, GetErrorMessage(code)};
  const std::scoped_lock lock(fQELApiGuard);
  fQELApi.reset();
  return answer;
}

bool TUlmarBridge::IsConnected(TQELResult result) {
  if (fQELApi->QELConnectionStatus) return Timed(fQELApi->QELConnectionStatus, fHandle.load()) == QEL_OK;
  return HasHandle() && (result >= 0 || result == QEL_TSERROR || result == QEL_TSREJECTED);
}

QString TUlmarBridge::GetVersion() {
  return fQELApi->QELGetVersion ? FromAnsi(Timed(fQELApi->QELGetVersion)) : QString();
}

QByteArray TUlmarBridge::GetServerInfo() {
  return CallForBytes(fQELApi->QELGetServInfo);
}

QByteArray TUlmarBridge::GetSnapshot() {
  return CallForBytes(fQELApi->QELGetSnapshot);
}

TQELAnswer TUlmarBridge::SetSnapshot(const QByteArray& snapshot) {
  return CallForText(fQELApi->QELSetSnapshot, fHandle.load(),
                     reinterpret_cast<const unsigned char*>(snapshot.constData()), static_cast<int>(snapshot.size()));
}

TQELAnswer TUlmarBridge::GetStructure(int& version) {
  version = LatestStructureVersion;
  const TQELAnswer answer = CallForReply(fQELApi->QELStructureEx, version);
  if (answer.Code != QEL_NOTSUPPORTED) return answer;
  version = 1;
  return CallForReply(fQELApi->QELStructure);
}

TQELResult TUlmarBridge::GetConnectionStats(TQELConnStats& stats) {
  stats = NoStats;
  return fQELApi->QELConnectionStats ? Timed(fQELApi->QELConnectionStats, fHandle.load(), &stats) : QEL_NOTSUPPORTED;
}

TQELResult TUlmarBridge::GetConnectionCerts(TKelmaCertificate* mine, TKelmaCertificate& server) {
  if (!fQELApi->QELConnectionCerts) return QEL_NOTSUPPORTED;
  TQELConnCertificate myCert{};
  TQELConnCertificate serverCert{};
  const TQELResult code = Timed(fQELApi->QELConnectionCerts, fHandle.load(), mine ? &myCert : nullptr, &serverCert);
  if (code != QEL_OK) return code;
  if (mine) *mine = TKelmaCertificate::From(myCert);
  server = TKelmaCertificate::From(serverCert);
  return code;
}

TQELAnswer TUlmarBridge::GetExtData(const QString& dataSet, const QString& file) {
  return CallForReply(fQELApi->QELGetExtData, ToAnsi(dataSet).constData(), ToAnsi(file).constData());
}

TQELAnswer TUlmarBridge::GetExtDataRange(const QString& dataSet, const QString& file, std::uint32_t offset,
                                         std::uint32_t size) {
  return CallForReply(fQELApi->QELGetExtDataRange, ToAnsi(dataSet).constData(), ToAnsi(file).constData(), offset, size);
}

TQELAnswer TUlmarBridge::SelectBoards(const QString& boards) {
  if (!CanSelectBoards()) return {};
  return CallForText(fQELApi->QELSelectBoards, fHandle.load(), ToAnsi(boards).constData());
}

TQELAnswer TUlmarBridge::ExecuteTransaction(TKelmaExecuteJob& job) {
  const QByteArray name = ToAnsi(job.MessageName);
  const QByteArray params = ToAnsi(job.ParamString);
  if (!job.MultiReply || !fQELApi->QELExecTransEx) {
    return CallForText(fQELApi->QELExecTrans, fHandle.load(), name.constData(), params.constData());
  }
  TQELExecTransResult result{};
  const TQELResult code =
      Timed(fQELApi->QELExecTransEx, fHandle.load(), name.constData(), params.constData(), 0, &result);
  QStringList lines;
  for (const TQELTransReply& reply : std::span(result.Replies, result.ReplyCount)) {
    lines << job.Replies.emplace_back(reply).MsgText;
  }
  return {code, lines.join("\r\n")};
}

TQELAnswer TUlmarBridge::OpenTable(const QString& name, const QString& params, bool complete) {
  return CallForReply(fQELApi->QELOpenTable, ToAnsi(name).constData(), ToAnsi(params).constData(), complete ? -1 : 0);
}

TQELResult TUlmarBridge::AddTables(std::span<const TRefreshInfo> tables, int& added) {
  added = 0;
  for (const TRefreshInfo& table : tables) {
    const TQELResult code = Timed(fQELApi->QELAddTable, fHandle.load(), table.Handle, table.Ref);
    if (code != QEL_OK) return code;
    ++added;
  }
  return QEL_OK;
}

TQELAnswer TUlmarBridge::Refresh() {
  return CallForReply(fQELApi->QELRefresh);
}

TQELResult TUlmarBridge::CloseTable(int table) {
  return Timed(fQELApi->QELCloseTable, fHandle.load(), table);
}

}  // namespace salvent
