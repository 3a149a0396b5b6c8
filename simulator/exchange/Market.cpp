#include "simulator/exchange/Market.h"

#include <algorithm>
#include <stdexcept>

#include "simulator/exchange/model/PlainText.h"

namespace simulator {

bool Call::ByOperator() const {
  constexpr int64_t kOperatorBit = 0x1000;
  return (user["USERTYPE"].Int() & kOperatorBit) != 0;
}

Market::Market(const std::vector<DataFile>& files, Clock clock) : Market(SplitIntoBlocks(files), std::move(clock)) {}

Market::Market(const std::vector<Block>& blocks, Clock clock) : schema_(blocks), clock_(std::move(clock)) {
  for (const Message& table : schema_.Tables()) tables_.try_emplace(table.name, table);
  for (const Block& block : blocks) {
    if (block.keyword != "rows") continue;
    const std::vector<DayCell> cells = ReadRows(block, (*this)[block.head.words[0].text], clock_);
    dayCells_.insert(dayCells_.end(), cells.begin(), cells.end());
  }
}

void Market::FollowClock() {
  if (!clock_.TurnDay()) return;
  for (const DayCell& cell : dayCells_) cell.row->Set({{cell.field, clock_.SessionDate(cell.daysLater)}});
  for (const auto& handler : dayHandlers_) handler(*this);
}

Table& Market::operator[](std::string_view table) {
  const auto found = tables_.find(table);
  if (found == tables_.end()) throw std::logic_error("There is no table " + std::string(table));
  return found->second;
}

Row& Market::Security(const Value& board, const Value& code) {
  Row* security = (*this)["SECURITIES"].Find({board, code});
  if (!security) Refuse(Code::UnknownSecurity, "Unknown security {2} on board {1}"_said(board, code));
  return *security;
}

Row& Market::User(const Value& id) {
  Row* user = (*this)["USERS"].Find({id});
  if (!user) Refuse(Code::UnknownUser, "Unknown user '{1}'"_said(id));
  return *user;
}

bool Market::ClearsFor(const Value& clearer, const Value& firm) const {
  const auto accounts = tables_.find("BANKACC");
  if (accounts == tables_.end()) return false;
  const auto& rows = accounts->second.Rows();
  return std::ranges::any_of(rows, [&](const Row& account) {
    return account["FIRMID"] == firm && account["FIRSTLEVEL"] == "N" && account["CLEARINGFIRMID"] == clearer;
  });
}

bool Market::ActsFor(const Row& user, const Value& firm) const {
  return user["FIRMID"] == firm || ClearsFor(user["FIRMID"], firm);
}

bool Market::Manages(const Call& call, const Row& order) const {
  // The user type's bits of the firm's managers, group managers and administrators.
  constexpr int64_t kManagerBits = 0x08080002;
  if (call.ByOperator()) return true;
  if (!ActsFor(call.user, order["FIRMID"])) return false;
  const Value& caller = call.user["USERID"];
  if (order["USERID"] == caller || (call.user["USERTYPE"].Int() & kManagerBits) != 0) return true;
  // A sponsored client's master answers for the client's orders, and may change and withdraw them.
  const auto users = tables_.find("USERS");
  const Row* client = users == tables_.end() ? nullptr : users->second.Find({order["USERID"]});
  return client && ((*client)["MASTERUSER1"] == caller || (*client)["MASTERUSER2"] == caller);
}

bool Market::Attended(const Value& firm) const {
  const auto sessions = sessions_.find(firm);
  return sessions != sessions_.end() && sessions->second > 0;
}

int Market::LogOffs(const Value& user) const {
  const auto found = logoffs_.find(user);
  return found == logoffs_.end() ? 0 : found->second;
}

void Market::Handle(const std::string& transaction, Handler handler) {
  if (!FindNamed(schema_.Transactions(), transaction)) throw std::logic_error("There is no transaction " + transaction);
  handlers_[transaction] = std::move(handler);
}

void Market::Compute(const std::string& table, Query query) {
  queries_[(*this)[table].Definition().name] = std::move(query);
}

void Market::Restrict(const std::string& table, Restriction restriction) {
  restrictions_[(*this)[table].Definition().name].push_back(std::move(restriction));
}

Reply Market::Execute(const Message& transaction, const Call& call) {
  if (transaction.operatorsOnly && !call.ByOperator())
    Refuse(Code::NotAllowed, "{1} is for operators only"_said(transaction.ServedName()));
  const auto handler = handlers_.find(transaction.name);
  return handler == handlers_.end() ? Answer(Code::Done, "Done"_said) : handler->second(*this, call);
}

void Market::Conceal(const std::string& table, std::set<std::string> fields, Concealment concealment) {
  concealments_[(*this)[table].Definition().name] = {std::move(fields), std::move(concealment)};
}

bool Market::Conceals(const Message& table, const Row& row, const Call& call, const std::string& field) const {
  const auto found = concealments_.find(table.name);
  return found != concealments_.end() && found->second.first.contains(field) && found->second.second(call, row);
}

void Market::Relate(const std::string& table, const std::string& field, Relation relation) {
  relations_[{(*this)[table].Definition().name, field}] = std::move(relation);
}

Value Market::Served(const Message& table, const Row& row, const Call& call, const std::string& field,
                     const Value& kept) const {
  if (Conceals(table, row, call, field)) return {};
  const auto related = relations_.find({table.name, field});
  return related == relations_.end() ? kept : related->second(call, row);
}

const Market::Query* Market::QueryOf(const Message& table) const {
  const auto query = queries_.find(table.name);
  return query == queries_.end() ? nullptr : &query->second;
}

bool Market::Shows(const Message& table, const Row& row, const Call& call) const {
  const bool owned = table.owners.empty() || std::ranges::any_of(table.owners, [&](const std::string& owner) {
                       return table.clearerSees ? ActsFor(call.user, row[owner]) : row[owner] == call.user["FIRMID"];
                     });
  const bool closed = table.operatorsOnly || !owned;
  if (closed && !call.ByOperator()) return false;
  const auto restrictions = restrictions_.find(table.name);
  return row.Matches(call.params) &&
         (restrictions == restrictions_.end() ||
          std::ranges::all_of(restrictions->second, [&](const Restriction& lets) { return lets(call, row); }));
}

}  // namespace simulator
