#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "simulator/gateway/TradingSystem.h"

namespace simulator {

/// The least that can stand behind a gateway, for tests and benchmarks of the client library.
///
/// Its one user has the password `kPassword` until CHANGE_PASSWORD (old and new one, 10 characters each) changes it;
/// a classic logon without a user passes too. Its structure is the interface's name as a string, then the version as
/// an integer. Its tables "PRICES" and "NEWS" are lists of rows that only grow. Transaction "REJECT" is refused with
/// its parameters as the text; any other is answered with "(0) Done " and its parameters. The external file "DIGITS"
/// of any data set holds "0123456789".
class SampleSystem : public ITradingSystem {
public:
  static constexpr const char* kUser = "TRADER";
  static constexpr const char* kPassword = "s3cret";
  static constexpr const char* kInterface = "IFC_Sample";
  static constexpr const char* kFirm = "FIRM01";
  static constexpr int32_t kSessionId = 7001;

  struct Transaction {
    std::string name;
    std::string params;

    bool operator==(const Transaction&) const = default;
  };

  int32_t SessionId() override { return sessionId_; }
  std::unique_ptr<ISession> LogOn(const LogonParams& params) override;

  void SetSessionId(int32_t id) { sessionId_ = id; }
  void AddRow(const std::string& table, std::string data);
  /// The transactions that were run, refused ones included.
  std::vector<Transaction> Transactions() const;
  LogonParams LastLogon() const;

private:
  class Session;

  mutable std::mutex lock_;
  std::atomic<int32_t> sessionId_ = kSessionId;
  std::string password_ = kPassword;
  std::map<std::string, std::vector<std::string>> tables_;
  std::vector<Transaction> transactions_;
  LogonParams lastLogon_;
};

}  // namespace simulator
