#pragma once

#include <chrono>
#include <map>
#include <memory>

#include "simulator/gateway/server/GatewayState.h"
#include "simulator/gateway/wire/Bytes.h"

namespace simulator {

/// Answers the requests of one link.
class Dialogue {
public:
  Dialogue(GatewayState& state, Codec& codec) : state_(state), options_(state.options), codec_(codec) {}

  Reply Answer(const ReceivedRequest& request);
  /// Only now do a classic client's tables move on: a refresh whose reply was lost is answered the same way again.
  void ReplyDelivered();
  void EndSession();

  static Reply Refuse(Request type, Status status, std::string_view text);

private:
  using Time = std::chrono::sys_time<std::chrono::microseconds>;

  Reply Dispatch(Request type, ByteReader body);
  Reply DispatchInSession(Request type, ByteReader body);
  Reply RunTransaction(Request type, ByteReader body);
  Reply Execute(const std::string& name, const std::string& params);
  Reply ReadExternalData(Request type, ByteReader body);
  Reply DescribeServer();
  void AppendExtensions(Reply& reply, Time start) const;

  // DialogueLogon.cpp
  Reply AnswerProbe();
  Reply SetUpChannel(std::string_view body, size_t recordSize);
  std::unique_ptr<ICipher> MakeCipher(const std::string& provider) const;
  Reply LogOnBridge(Request type, ByteReader body);
  Reply LogOnClassic(ByteReader body);
  Reply LogOnClassicAgain(ByteReader body);
  Reply StartSession(const LogonParams& params, std::string clientKey, Time time);
  Reply LogOff();
  Time Now() const;
  static std::string PreciseTime(Time time);
  std::string TimeBlock(Time time) const;
  void SkipClientTime(ByteReader& body) const;

  // DialogueTables.cpp
  Reply OpenTable(Request type, ByteReader body);
  Reply RefreshTables(ByteReader body);
  Reply CloseTable(ByteReader body);
  Reply GetSnapshot();
  Reply SetSnapshot(ByteReader body);
  Cursor ClassicCursor(int32_t handle) const;

  GatewayState& state_;
  const GatewayOptions& options_;
  Codec& codec_;
  bool tlsChannel_ = false;
  std::unique_ptr<ISession> session_;
  std::string clientKey_;
  std::shared_ptr<Client> client_;
  std::map<int32_t, Cursor> undelivered_;
};

}  // namespace simulator
