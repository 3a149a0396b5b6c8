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

  WireReply Answer(const ReceivedRequest& request);
  /// Only now do a classic client's tables move on: a refresh whose reply was lost is answered the same way again.
  void ReplyDelivered();
  void EndSession();

  static WireReply Refuse(Request type, Status status, std::string_view text);

private:
  using Time = std::chrono::sys_time<std::chrono::microseconds>;

  WireReply Dispatch(Request type, ByteReader body);
  WireReply DispatchInSession(Request type, ByteReader body);
  WireReply RunTransaction(Request type, ByteReader body);
  WireReply Execute(const std::string& name, const std::string& params);
  WireReply ReadExternalData(Request type, ByteReader body);
  WireReply DescribeServer();
  void AppendExtensions(WireReply& reply, Time start) const;

  // DialogueLogon.cpp
  WireReply AnswerProbe();
  WireReply SetUpChannel(std::string_view body, size_t recordSize);
  std::unique_ptr<ICipher> MakeCipher(const std::string& provider) const;
  WireReply LogOnBridge(Request type, ByteReader body);
  WireReply LogOnClassic(ByteReader body);
  WireReply LogOnClassicAgain(ByteReader body);
  WireReply StartSession(const LogonParams& params, std::string clientKey, Time time);
  WireReply LogOff();
  Time Now() const;
  static std::string PreciseTime(Time time);
  std::string TimeBlock(Time time) const;
  void SkipClientTime(ByteReader& body) const;

  // DialogueTables.cpp
  WireReply OpenTable(Request type, ByteReader body);
  WireReply RefreshTables(ByteReader body);
  WireReply CloseTable(ByteReader body);
  WireReply GetSnapshot();
  WireReply SetSnapshot(ByteReader body);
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
