#include "simulator/exchange/trading/Colleague.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "simulator/exchange/Exchange.h"
#include "simulator/gateway/TradingSystem.h"

namespace simulator {
namespace {

constexpr int kFirstOrders = 12;
constexpr uint64_t kMovesPerOrder = 100;
constexpr size_t kOrdersKept = 8;
constexpr std::array kSecurities = {"USDRUB_TOM", "USDRUB_TOM", "EURRUB_TOM", "CNYRUB_TOM"};

std::string DefaultAccount(Exchange& exchange, const std::string& user) {
  for (const TextRecord& known : exchange.Select("USERS", {{"USERID", user}})) {
    const auto accounts = exchange.Select("TRDACC", {{"FIRMID", known.at("FIRMID")}, {"TYPE", "D"}});
    if (!accounts.empty()) return accounts.front().at("TRDACCID");
  }
  throw std::invalid_argument(user + " is no user with a trading account");
}

}  // namespace

Colleague::Colleague(Exchange& exchange, std::string user, uint64_t seed)
    : exchange_(exchange), user_(std::move(user)), account_(DefaultAccount(exchange, user_)), random_(seed) {
  for (int i = 0; i < kFirstOrders; ++i) EnterOrder();
}

void Colleague::Step() {
  if (random_() % kMovesPerOrder != 0) return;
  WithdrawOldest();
  EnterOrder();
}

void Colleague::EnterOrder() {
  const std::string code = kSecurities[random_() % kSecurities.size()];
  const bool buys = random_() % 2 == 0;
  const bool takes = random_() % 3 == 0;
  const TextRecord security = exchange_.Select("SECURITIES", {{"SECBOARD", "DVNQ"}, {"SECCODE", code}}).at(0);
  const std::string& price = security.at(buys == takes ? "OFFER" : "BID");
  if (price.empty() || security.at("STATUS") != "A") return;

  try {
    exchange_.Execute(user_, "ORDER",
                      {{"ACCOUNT", account_},
                       {"BUYSELL", buys ? "B" : "S"},
                       {"MKTLIMIT", "L"},
                       {"SECBOARD", "DVNQ"},
                       {"SECCODE", code},
                       {"PRICE", price},
                       {"QUANTITY", std::to_string(5 * (1 + random_() % 10))}});
  } catch (const Refusal&) {
    // Someone has suspended the user or the account; the market goes on without this order.
  }
}

void Colleague::WithdrawOldest() {
  const auto active = exchange_.Select("ORDERS", {{"USERID", user_}, {"STATUS", "O"}});
  if (active.size() >= kOrdersKept)
    exchange_.Execute("OPERATOR", "WD_ORDER", {{"ORDERNO", active.front().at("ORDERNO")}});
}

}  // namespace simulator
