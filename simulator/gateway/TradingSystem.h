#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "simulator/gateway/Protocol.h"

// All text at this boundary is in code page 1251.
namespace simulator {

/// Thrown by a trading system to turn a request down. Without a status the gateway picks the request's usual one.
class Refusal : public std::runtime_error {
public:
  explicit Refusal(const std::string& text, std::optional<Status> status = {})
      : runtime_error(text), text_(text), status_(status) {}

  Status StatusOr(Status usual) const { return status_.value_or(usual); }
  /// The whole reply, with the parameters that follow a NUL after the text, which what() leaves out.
  const std::string& Text() const { return text_; }

private:
  std::string text_;
  std::optional<Status> status_;
};

/// The NAME=value lines of a logon, by upper-case name.
struct LogonParams {
  std::map<std::string, std::string> values;
  /// A classic client sends its version, its certificate's subject and its language alone; the gateway names the user.
  bool classic = false;

  /// Empty for a missing line.
  std::string operator[](const std::string& name) const {
    const auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  }
};

/// How far a client has read an opened table. The client carries it between requests, across reconnects too.
struct Cursor {
  uint8_t table = 0;
  /// Opaque to the gateway; at most 255 bytes.
  std::string cookie;
};

/// Table rows as they go on the wire.
struct Rows {
  int32_t count = 0;
  std::string bytes;

  /// Appends a row that holds the fields with the given numbers, one byte each, or all fields when none are given.
  void Add(std::string_view data, std::string_view fieldNumbers = {});
};

struct ServerInfo {
  /// 1 for a production system, above 1 for a test system.
  int32_t connected = 1;
  std::string name;
  /// Times of day as the number hhmmss.
  int32_t startTime = 0;
  int32_t stopTime = 235959;
  /// The number yyyymmdd.
  int32_t date = 0;
  std::string boards;
  char systemLetter = 'C';
};

/// One logged-on user's view of a trading system. Any call may throw `Refusal`.
class ISession {
public:
  virtual ~ISession() = default;

  /// The message of the logon reply.
  virtual std::string Greeting() = 0;
  virtual ServerInfo Info() = 0;
  virtual std::string Structure(int version) = 0;
  /// Returns a cursor before the table's first row.
  virtual Cursor Open(const std::string& table, const std::string& params) = 0;
  /// Returns what is new since the cursor and moves it on. Unless `complete`, it may leave rows for the next call.
  virtual Rows Read(Cursor& cursor, bool complete) = 0;
  /// Runs a transaction and returns the text of its reply.
  virtual std::string Execute(const std::string& transaction, const std::string& params) = 0;
  virtual std::string SelectBoards(const std::string& boards) = 0;
  virtual std::string ExternalData(const std::string& dataSet, const std::string& file) = 0;
};

/// What stands behind a gateway. It and its sessions are called from one thread per client.
class ITradingSystem {
public:
  virtual ~ITradingSystem() = default;

  /// Identifies the trading day; cursors are good for as long as it stays the same.
  virtual int32_t SessionId() = 0;
  /// Checks USERID and PASSWORD, at a logon and again at every relogon.
  virtual std::unique_ptr<ISession> LogOn(const LogonParams& params) = 0;
};

}  // namespace simulator
