#include "tests/libvandrel/support/Client.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "tests/support/Sandbox.h"

namespace test {

std::string SafeParams(const std::string& host, const std::string& params, const std::filesystem::path& logFolder) {
  return params + "HOST=" + host + "\nSERVER=GATE\nSYNCTIME=0\nRETRIES=1\nLOGFOLDER=" + logFolder.string();
}

std::string ReadAll(const std::filesystem::path& folder) {
  std::stringstream text;
  for (const auto& file : std::filesystem::directory_iterator(folder)) text << std::ifstream(file.path()).rdbuf();
  return text.str();
}

Client::Client(const std::string& host, const std::string& params) : Client(host, params, NewFolder()) {}

Client::Client(const std::string& host, const std::string& params, std::filesystem::path logFolder)
    : logFolder_(std::move(logFolder)) {
  char text[QEL_TEXT_SIZE];
  connect_ = {QELConnect(SafeParams(host, params, logFolder_).c_str(), text), text};
}

Client::~Client() {
  QELDisconnect(*this);
}

Outcome Client::Execute(const char* name, const std::string& params) const {
  char text[QEL_TEXT_SIZE];
  return {QELExecTrans(*this, name, params.c_str(), text), text};
}

Outcome Client::Open(const char* table, const char* params) const {
  return Call(QELOpenTable, table, params, 1);
}

Outcome Client::Refresh(int table, int ref) const {
  const int added = QELAddTable(*this, table, ref);
  return added == QEL_OK ? Call(QELRefresh) : Outcome{added};
}

Outcome Client::Snapshot() const {
  return Fetch(QELGetSnapshot);
}

Outcome Client::SetSnapshot(const std::string& snapshot) const {
  char text[QEL_TEXT_SIZE] = "";
  return {QELSetSnapshot(*this, Bytes(snapshot), static_cast<int>(snapshot.size()), text), text};
}

TQELConnStats Client::Stats() const {
  TQELConnStats stats{.Size = sizeof stats};
  QELConnectionStats(*this, &stats);
  return stats;
}

Outcome Client::Fetch(TQELResult function(int, unsigned char**, int*)) const {
  unsigned char* bytes = nullptr;
  int length = 0;
  return {function(*this, &bytes, &length), std::string(bytes, bytes + length)};
}

std::string Client::Logs() {
  QELDisconnect(std::exchange(connect_.result, QEL_NOTCONNECTED));
  return ReadAll(logFolder_);
}

}  // namespace test
