#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "libvandrel/common/vandrel.h"

namespace test {

/// A result code and the text or data that came with it.
struct Outcome {
  int result = 0;
  std::string text;

  bool operator==(const Outcome&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Outcome& it) { return out << it.result << " " << it.text; }
};

inline const std::string kBridge = "USERID=TRADER\nPASSWORD=s3cret\n";
inline const std::string kClassic;

/// The given parameters, then defaults that neither set the computer's clock nor write outside the folder.
std::string SafeParams(const std::string& host, const std::string& params, const std::filesystem::path& logFolder);

/// The contents of all files in a folder.
std::string ReadAll(const std::filesystem::path& folder);

/// A connection made through the C interface of the shared library.
class Client {
public:
  Client(const std::string& host, const std::string& params);
  Client(const std::string& host, const std::string& params, std::filesystem::path logFolder);
  Client(const Client&) = delete;
  ~Client();

  /// The handle, or the result of a failed connect.
  operator int() const { return connect_.result; }
  const Outcome& Connect() const { return connect_; }

  Outcome Execute(const char* name, const std::string& params = {}) const;
  Outcome Open(const char* table, const char* params = "") const;
  Outcome Refresh(int table, int ref = 1) const;
  Outcome Snapshot() const;
  Outcome SetSnapshot(const std::string& snapshot) const;
  TQELConnStats Stats() const;

  /// Calls a function whose last argument receives a message.
  template <class Function, class... Args>
  Outcome Call(Function function, Args... args) const {
    TQELMsg* msg = nullptr;
    const int result = function(*this, args..., &msg);
    return {result, msg ? std::string(reinterpret_cast<const char*>(msg + 1), msg->DataLen) : ""};
  }

  /// Calls a function that hands out bytes and their number.
  Outcome Fetch(TQELResult function(int, unsigned char**, int*)) const;

  /// Disconnects and returns all that was logged.
  std::string Logs();

private:
  std::filesystem::path logFolder_;
  Outcome connect_;
};

inline const unsigned char* Bytes(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace test
