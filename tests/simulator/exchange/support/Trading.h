#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/Simulator.h"
#include "tests/simulator/exchange/support/ExchangeRows.h"

// The practice trader's orders in the dollar against the rouble, for the tests of trading.
namespace simulator {

inline const TextRecord kDollar = {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}};

/// The exchange's answer to the call, or its refusal.
inline std::string AnswerTo(const std::function<std::string()>& call) {
  try {
    return call();
  } catch (const Refusal& refusal) {
    return refusal.what();
  }
}

struct Trading : testing::Test {
  std::string Order(const PracticeUser& user, const char* side, const char* price, const char* lots,
                    const TextRecord& more = {}, const char* transaction = "ORDER") {
    const TextRecord terms = {{"ACCOUNT", user.account}, {"BUYSELL", side}, {"PRICE", price}, {"QUANTITY", lots}};
    return exchange.Execute(user.id, transaction, With(With(kDollar, terms), more));
  }

  std::vector<std::string> Show(const char* table, const std::vector<std::string>& fields,
                                const TextRecord& where = {}) {
    return simulator::Show(exchange, table, fields, where);
  }

  std::vector<std::string> BookLevels() { return Show("EXT_ORDERBOOK", {"BUYSELL", "PRICE", "QUANTITY"}, kDollar); }

  Exchange exchange{{.emptyBooks = true}};
};

// Permissions without the trading bit, 4, and with it; a security on its board is named by SECUNIQ.
inline const TextRecord kNorthwick = {{"FIRMID", "NRTH00100000"}};
inline const TextRecord kNoTrading = {{"PERMISSION", "1011"}};
inline const TextRecord kTrading = {{"PERMISSION", "1111"}};

}  // namespace simulator
