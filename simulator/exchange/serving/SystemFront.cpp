#include "simulator/exchange/serving/SystemFront.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "simulator/exchange/Exchange.h"
#include "simulator/exchange/Market.h"
#include "simulator/exchange/serving/FieldText.h"
#include "simulator/exchange/serving/Structure.h"
#include "simulator/exchange/serving/TableReader.h"
#include "simulator/gateway/wire/Bytes.h"

namespace simulator {
namespace {

/// A client takes a shorter reply for the last one.
constexpr size_t kShortestPage = 15000;

std::set<std::string> SplitList(const std::string& list) {
  std::set<std::string> items;
  std::istringstream text(list);
  for (std::string item; std::getline(text, item, ',');) {
    if (!Trimmed(item).empty()) items.insert(Trimmed(item));
  }
  return items;
}

bool SameText(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

/// A logon may name several interfaces, of which the system loads the first that it has.
void CheckInterface(const std::string& named, System system, const Schema& schema, const std::string& language) {
  const std::string served = InterfaceName(system);
  if (std::ranges::none_of(SplitList(named), [&](const std::string& item) { return SameText(item, served); })) {
    throw Refusal(schema.Say(language, "Unable to load interface '{1}'"_said(named)), Status::InterfaceNotLoaded);
  }
}

/// Runs `call`, its refusals said in the language.
template <class Call>
decltype(auto) Speaking(const Schema& schema, const std::string& language, Call&& call) {
  try {
    return call();
  } catch (const Refused& refused) {
    throw Refusal(RefusalText(refused, schema, language));
  }
}

class Session : public ISession {
public:
  Session(Exchange& exchange, System system, const Row& user, const std::string& boards, const std::string& language)
      // The request-for-stream and algo systems have boards of their own, whatever the trading session has chosen.
      : exchange_(exchange),
        system_(system),
        user_(user),
        language_(language),
        boards_(HasOwnInterface(system) ? std::set<std::string>() : SplitList(boards)) {
    const auto market = exchange_.Lock();
    logoffs_ = market->LogOffs(user_["USERID"]);
    if (system_ == System::Trading) market->Attend(user_["FIRMID"], 1);
  }
  ~Session() override {
    if (system_ == System::Trading) exchange_.Lock()->Attend(user_["FIRMID"], -1);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::string Greeting() override {
    const auto market = exchange_.Lock();
    Record params = {{"FI", user_["FIRMID"]},   {"LN", Language()},    {"UT", user_["USERTYPE"]},
                     {"FT", user_["FIRMTYPE"]}, {"UR", user_["ROLE"]}, {"IFC", InterfaceName(system_)}};
    const Value& days = user_["PASSWORDDAYS"];
    if (!days.IsNull()) params.Put("EXP", days);
    // The notice of the password's expiry follows the greeting under a number of its own, from which a client shows it.
    const Phrase greeting =
        days.IsNull() ? "Logon OK (firm: {1})"_said(user_["FIRMID"])
        : days.Int() == 0
            ? "Logon OK (firm: {1}). (118) Your password has expired: change it now"_said(user_["FIRMID"])
            : "Logon OK (firm: {1}). (119) Your password expires in {2} {2:day;days}"_said(user_["FIRMID"], days);
    return Answer(Code::LoggedOn, greeting, params).Text(market->Interface(), language_);
  }

  ServerInfo Info() override {
    const auto market = exchange_.Lock();
    const Phrase name = system_ == System::Trading    ? "Practice trading"_said
                        : system_ == System::Clearing ? "Practice clearing"_said
                        : system_ == System::Algo     ? "Practice algorithmic trading"_said
                                                      : "Practice request for stream"_said;
    ServerInfo info{.connected = 2, .name = market->Interface().Say(language_, name)};
    info.date = market->Time().SessionDate();
    for (const std::string& board : boards_) info.boards += (info.boards.empty() ? "" : ",") + board;
    return info;
  }

  std::string Structure(int version) override {
    return EncodeStructure(exchange_.Lock()->Interface(), system_, version, language_);
  }

  Cursor Open(const std::string& name, const std::string& params) override {
    const auto market = exchange_.Lock();
    return Speaking(market->Interface(), language_, [&]() -> Cursor {
      const auto& tables = market->Interface().Tables();
      const auto index = static_cast<uint8_t>(&Served(tables, name) - tables.data());
      return {index, Bookmark{.table = index, .params = params}.Cookie()};
    });
  }

  Rows Read(Cursor& cursor, bool complete) override {
    const auto market = exchange_.Lock();
    CheckLoggedOn(*market);
    return Speaking(market->Interface(), language_, [&] { return Read(*market, cursor, complete); });
  }

  std::string Execute(const std::string& name, const std::string& params) override {
    if (exchange_.Options().onArrival) exchange_.Options().onArrival(name);
    const auto market = exchange_.Lock();
    CheckLoggedOn(*market);
    ReceivedTransaction received{user_["USERID"].Text(), name, params};
    try {
      const Message& transaction = Served(market->Interface().Transactions(), name);
      const Call call = DecodeCall(*market, user_, transaction, params);
      received.params = ToText(call.params);
      for (const Record& repeat : call.repeats) received.repeats.push_back(ToText(repeat));
      exchange_.CheckFailure(name);
      const Reply reply = market->Execute(transaction, call);
      if (transaction.name == "CHANGE_LANGUAGE") language_ = market->Interface().LanguageOf(call["LANGUAGEID"].Text());
      received.reply = reply.Text(market->Interface(), language_);
      received.accepted = true;
    } catch (const Refusal& refusal) {
      received.reply = RefusalText(refusal, market->Interface(), language_);
    }
    exchange_.Remember(received);
    if (!received.accepted) throw Refusal(received.reply);
    return received.reply;
  }

  std::string SelectBoards(const std::string& list) override {
    if (!HasOwnInterface(system_)) boards_ = SplitList(list);
    return Answer(Code::Done, "Boards selected"_said).Text(exchange_.Lock()->Interface(), language_);
  }

  std::string ExternalData(const std::string& dataSet, const std::string& file) override {
    const auto& files = exchange_.Options().externalFiles;
    const auto found = files.find(file);
    return Speaking(exchange_.Lock()->Interface(), language_, [&] {
      if (found == files.end()) Refuse(Code::UnknownName, "There is no file {1} in {2}"_said(file, dataSet));
      return found->second;
    });
  }

private:
  Rows Read(Market& market, Cursor& cursor, bool complete) {
    Bookmark bookmark = Bookmark::FromCookie(cursor.cookie);
    if (bookmark.table != cursor.table) Refuse(Code::BadParameter, "The table cookie belongs to another table"_said);
    const Message& table = market.Interface().Tables().at(cursor.table);
    exchange_.CheckFailure(table.ServedName());
    TableReader reader(market, table, DecodeCall(market, user_, table, bookmark.params), boards_, language_);
    Rows rows = reader.Read(bookmark, complete ? SIZE_MAX : std::max(exchange_.Options().pageBytes, kShortestPage));
    cursor.cookie = bookmark.Cookie();
    if (exchange_.Options().onRead) exchange_.Options().onRead(table.ServedName());
    return rows;
  }

  /// The letter of the language that the system speaks to the user: the first of its English name.
  std::string Language() const {
    return language_.empty() ? "E" : std::string(1, static_cast<char>(std::toupper(language_[0])));
  }

  /// An administrator may have logged the user off since the logon.
  void CheckLoggedOn(const Market& market) const {
    if (market.LogOffs(user_["USERID"]) != logoffs_) {
      throw Refusal(market.Interface().Say(language_, "You have been logged off"_said), Status::Terminating);
    }
  }

  const Message& Served(const std::vector<Message>& messages, const std::string& name) const {
    const auto found = std::ranges::find_if(messages, [&](const Message& message) {
      const bool mirrored = system_ == System::Clearing && !name.empty() && message.mirror == name;
      return mirrored || (message.ServedName() == name && message.IsServedBy(system_));
    });
    if (found == messages.end()) Refuse(Code::UnknownName, "{1} does not serve {2}"_said(InterfaceName(system_), name));
    return *found;
  }

  Exchange& exchange_;
  const System system_;
  const Row& user_;
  std::string language_;
  std::set<std::string> boards_;
  int logoffs_ = 0;
};

}  // namespace

int32_t SystemFront::SessionId() {
  return exchange_.SessionId();
}

std::unique_ptr<ISession> SystemFront::LogOn(const LogonParams& params) {
  const auto market = exchange_.Lock();
  const std::string language = Trimmed(params["LANGUAGE"]);
  const Row& user = Speaking(market->Interface(), language, [&]() -> const Row& {
    const Row* user = (*market)["USERS"].Find({params["USERID"]});
    if (HasOwnInterface(system_)) {
      // A terminal logs on to it with an empty password beside its trading session, as a user of its own table.
      const Row* member = (*market)[system_ == System::Rfs ? "RFS_USERS" : "ALGO_USERS"].Find({params["USERID"]});
      if (!user || !member || !params["PASSWORD"].empty()) Refuse(Code::BadLogon, "Invalid user or password"_said);
      if ((*member)["STATUS"] != "A") Refuse(Code::BadLogon, "The user is suspended"_said);
    } else {
      if (!user || params["PASSWORD"].empty() || (*user)["PASSWORD"] != params["PASSWORD"]) {
        Refuse(Code::BadLogon, "Invalid user or password"_said);
      }
      if ((*user)["STATUS"] != "A") Refuse(Code::BadLogon, "The user is suspended"_said);
    }
    return *user;
  });
  // A classic logon names no interface: it is served the system's own.
  if (!params.classic) CheckInterface(params["INTERFACE"], system_, market->Interface(), language);
  return std::make_unique<Session>(exchange_, system_, user, params["BOARDS"], language);
}

}  // namespace simulator
