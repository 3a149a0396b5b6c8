#pragma once

#include <string>
#include <vector>

#include "simulator/exchange/model/Phrase.h"
#include "simulator/exchange/model/Value.h"
#include "simulator/gateway/TradingSystem.h"

namespace simulator {

class Schema;

/// The numbers that the exchange's replies carry in parentheses. The terminal knows 206 and 305.
enum class Code {
  Done = 100,
  OrderAccepted = 101,
  OrdersWithdrawn = 102,
  DealEntered = 103,
  /// A deal over the counter waits for the central counterparty; the reply's ON is its number.
  SentOverTheCounter = 123,
  LoggedOn = 206,
  BadLogon = 301,
  UnknownName = 302,
  BadParameter = 303,
  NotAllowed = 304,
  UnknownSecurity = 305,
  NotTrading = 306,
  BadPrice = 307,
  BadQuantity = 308,
  BadAccount = 309,
  UnknownOrder = 310,
  UnknownUser = 311,
  BadPassword = 312,
  NotAddressed = 313,
  NoMatch = 314,
};

/// What the exchange answers to a call: lines "(101) text", each with the parameters that a client reads from behind
/// the text. The texts are phrases, which the session that sends the reply says in the language of its logon.
class Reply {
public:
  Reply(Code code, Phrase text, Record params = {});

  /// Adds the lines of `more` below these.
  Reply& operator+=(const Reply& more);

  /// The first line's.
  const Record& Params() const { return lines_.front().params; }
  /// The first line's text, without its code.
  const Phrase& Wording() const { return lines_.front().text; }
  /// In English.
  std::string Text() const;
  std::string Text(const Schema& schema, const std::string& language) const;

private:
  struct Line {
    Code code;
    Phrase text;
    Record params;
  };

  std::vector<Line> lines_;
};

/// One line of a reply.
inline Reply Answer(Code code, Phrase text, const Record& params = {}) {
  return {code, std::move(text), params};
}

/// The exchange turning a call down, "ERROR: (307) text": in English as it is thrown, in its language as a session
/// sends it.
class Refused : public Refusal {
public:
  explicit Refused(Reply reply);

  const Reply& Said() const { return reply_; }

private:
  Reply reply_;
};

/// Turns the call down with "ERROR: (307) text".
[[noreturn]] void Refuse(Code code, Phrase text, const Record& params = {});

/// A refusal's text in the language: that of a `Refused` said in it, any other's as it came.
std::string RefusalText(const Refusal& refusal, const Schema& schema, const std::string& language);

}  // namespace simulator
