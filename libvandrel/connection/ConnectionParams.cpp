#include "libvandrel/connection/ConnectionParams.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "libvandrel/common/ExtUtils.h"

namespace vandrel {
namespace {

using std::chrono::milliseconds;

std::pair<int, int> GetLoggingLevels(std::string_view text) {
  constexpr int DefaultLevel = 2;
  const size_t comma = text.find(',');
  const std::string_view statistics = comma == std::string_view::npos ? "" : text.substr(comma + 1);
  return {EStrToIntPChar(Trim(text.substr(0, comma)), DefaultLevel), EStrToIntPChar(Trim(statistics), DefaultLevel)};
}

bool WantsClockSet(std::string_view syncTime, TMedia media) {
  if (syncTime.empty()) return media == TMedia::mdTcpIp;
  return syncTime != "0" && !SameText(syncTime, "N") && !SameText(syncTime, "F");
}

void CheckLength(std::string_view value, size_t limit, const char* errorKey, const TVocabulary& texts) {
  if (value.size() > limit) throw EConfigError(texts.Localize(errorKey, limit));
}

}  // namespace

TConnectionParams::TConnectionParams(const TParamList& list, const TVocabulary& texts) {
  if (list.HasParam("PORT") || !list.HasParam("HOST") || !list.HasParams({"SERVICE", "SERVER"})) {
    throw EConfigError(texts.Localize("vandrel_UnknownMedia"));
  }
  Host = list.GetStrParam("HOST");
  Server = list.GetStrParam("SERVER");
  Service = list.GetStrParam("SERVICE");
  if (Service.empty()) Service = Server;

  if (list.HasParam("USERID")) {
    Media = TMedia::mdTcpIpServer;
    UserID = list.GetStrParam("USERID");
    IfaceName = list.GetStrParam("Interface");
    PreferredIp = list.GetStrParam("PreferredHost");
    CheckLength(UserID, sizeof(TInitStruct::UserId), "vandrel_TooLongUserId", texts);
    CheckLength(Server, sizeof(TInitStruct::ServerId), "vandrel_TooLongServerId", texts);
  }

  Feedback = list.GetStrParam("FEEDBACK");
  OldInit1Version = list.GetIntParam("INITVERSION", 2) == 1;
  Compression = list.GetIntParam("COMPRESSION", 2) > 0;
  ModifyTime = WantsClockSet(list.GetStrParam("SYNCTIME"), Media);

  RetryCount = list.GetIntParam("RETRIES", 10);
  ReadTimeout = milliseconds(list.GetIntParam("TIMEOUT", -1));
  MaxConnectTime = milliseconds(std::clamp<uint32_t>(list.GetIntParam("CONNECTTIME", 60'000), 5'000, 300'000));

  std::tie(LogLevel, StatisticsLevel) = GetLoggingLevels(list.GetStrParam("LOGGING"));
  KeepLogs = list.GetIntParam("KeepLogs", 7);
  LogFolder = list.GetStrParam("LOGFOLDER");
  LogPrefix = list.GetStrParam("LogPrefix");
}

TInitStruct TConnectionParams::Caller() const {
  TInitStruct record{};
  StrToBuffer(Server, record.ServerId);
  StrToBuffer(UserID, record.UserId);
  return record;
}

}  // namespace vandrel
