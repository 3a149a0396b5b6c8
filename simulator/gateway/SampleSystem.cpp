#include "simulator/gateway/SampleSystem.h"

#include <algorithm>
#include <array>

#include "simulator/gateway/wire/Bytes.h"

namespace simulator {
namespace {

constexpr std::array<const char*, 2> kTables = {"PRICES", "NEWS"};
constexpr size_t kPasswordWidth = 10;

}  // namespace

class SampleSystem::Session : public ISession {
public:
  explicit Session(SampleSystem& system) : system_(system) {}

  std::string Greeting() override { return std::string("(206) Logon OK") + '\0' + "FI=" + kFirm + '\0'; }
  ServerInfo Info() override { return {.name = "Sample", .boards = "MAIN"}; }
  std::string Structure(int version) override { return Counted(kInterface) + LittleEndian(version); }

  Cursor Open(const std::string& table, const std::string&) override {
    const auto found = std::ranges::find(kTables, table);
    if (found == kTables.end()) throw Refusal("Unknown table " + table);
    return {static_cast<uint8_t>(found - kTables.begin()), "0"};
  }

  Rows Read(Cursor& cursor, bool) override {
    const std::lock_guard lock(system_.lock_);
    const auto& table = system_.tables_[kTables.at(cursor.table)];
    Rows rows;
    for (size_t i = std::stoul(cursor.cookie); i < table.size(); ++i) rows.Add(table[i]);
    cursor.cookie = std::to_string(table.size());
    return rows;
  }

  std::string Execute(const std::string& transaction, const std::string& params) override {
    const std::lock_guard lock(system_.lock_);
    system_.transactions_.push_back({transaction, params});
    if (transaction == "REJECT") throw Refusal(params);
    if (transaction != "CHANGE_PASSWORD") return "(0) Done " + params;
    if (Trimmed(params.substr(0, kPasswordWidth)) != system_.password_) throw Refusal("ERROR: (4) Wrong password");
    system_.password_ = Trimmed(params.substr(kPasswordWidth, kPasswordWidth));
    return "(0) Password changed";
  }

  std::string SelectBoards(const std::string& boards) override { return "Selected " + boards; }

  std::string ExternalData(const std::string&, const std::string& file) override {
    if (file != "DIGITS") throw Refusal("Unknown file " + file);
    return "0123456789";
  }

private:
  SampleSystem& system_;
};

std::unique_ptr<ISession> SampleSystem::LogOn(const LogonParams& params) {
  const std::lock_guard lock(lock_);
  lastLogon_ = params;
  const bool classic = !params.values.contains("CONNECTID") && params["USERID"].empty();
  if (!classic && (params["USERID"] != kUser || params["PASSWORD"] != password_)) {
    throw Refusal("Invalid user or password");
  }
  return std::make_unique<Session>(*this);
}

void SampleSystem::AddRow(const std::string& table, std::string data) {
  const std::lock_guard lock(lock_);
  tables_[table].push_back(std::move(data));
}

std::vector<SampleSystem::Transaction> SampleSystem::Transactions() const {
  const std::lock_guard lock(lock_);
  return transactions_;
}

LogonParams SampleSystem::LastLogon() const {
  const std::lock_guard lock(lock_);
  return lastLogon_;
}

}  // namespace simulator
