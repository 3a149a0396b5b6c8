#pragma once

#include <string>

#include "simulator/exchange/model/Value.h"

namespace simulator {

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

/// One line of a reply, "(101) text", with the parameters that a client reads from behind the text.
std::string Answer(Code code, const std::string& text, const Record& params = {});

/// Turns the request down with "ERROR: (307) text".
[[noreturn]] void Refuse(Code code, const std::string& text);

}  // namespace simulator
