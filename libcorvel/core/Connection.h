#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "libcorvel/core/PxoConnection.h"
#include "libcorvel/corvel.h"
#include "router/log/Log.h"
#include "router/packet/Reply.h"
#include "router/packet/Request.h"
#include "router/params/ConnectionString.h"

namespace corvel {

/// A packet handle is the connection index shifted left by this; the bits below are always 0.
inline constexpr int kHandleShift = 18;

/// One connection: the state of its packet exchange and its recovery from a lost link. Results are `PXOResult`s.
class Connection {
public:
  Connection(int index, const router::Log& systemLog, const router::ConnectionParameters& parameters);

  /// Connects and logs on. `text` receives what the caller is to be told.
  int Open(router::Host& host, const router::ParsedConnectionString& settings, Listener listener, std::string& text);
  void ReportConnected() const { link_->ReportConnected(); }

  /// False while a lost link is being recovered, and for good once that has failed.
  bool IsConnected() const { return link_->IsConnected(); }
  int LogonChange(std::string_view logon);

  int StartPacket(unsigned flags, int* sidx);
  int AddMessage(const TPXOMsg& message, const char* data);
  int SendPacket();
  int Cancel();

  int WaitPacket(unsigned timeout, int* ridx);
  int GetMessage(TPXOMsg* message, const char** data);
  int ToFront();
  int Info(TPXORcvpktInfo* info) const;
  int Release();

  const router::Log& Log() const { return log_; }

private:
  enum class State { IDLE, COMPOSE_PACKET, REPLY_WAIT, GOT_PACKET };

  int Handle() const { return index_ << kHandleShift; }
  int WrongState(int code, const std::string& call, const char* expected) const;
  void FinishPacket();
  bool TransmitPacket();
  bool TrySend();
  bool Recover();
  bool ReceivePacket();
  void LogReplyHeader() const;

  int index_;
  router::Log log_;
  std::optional<PxoConnection> link_;
  router::Request request_;
  std::optional<router::Reply> reply_;

  // The first logon settles these two for the connection's whole life.
  bool jumbo_ = false;
  std::uint32_t receiveLimit_ = 0;

  State state_ = State::IDLE;
  std::uint32_t sequence_ = 0;
  bool mayCompact_ = true;
  int failures_ = 0;  ///< Of the present exchange. A lost reply counts twice: once itself, once for its recovery.
  std::uint32_t nextMessage_ = 0;
};

}  // namespace corvel
