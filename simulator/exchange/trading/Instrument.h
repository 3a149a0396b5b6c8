#pragma once

#include "simulator/exchange/model/Table.h"
#include "simulator/exchange/trading/Book.h"

// The arithmetic of a row of SECURITIES.
namespace simulator {

inline bool IsSwap(const Row& security) {
  return security["INSTRTYPE"] == "W";
}

/// Units of the base currency in that many lots.
inline Decimal Amount(const Row& security, int64_t lots) {
  return security["LOTSIZE"].Number() * lots;
}

/// What that many lots cost in the quote currency. For a swap that is the difference between its legs.
inline Decimal Cost(const Row& security, Decimal price, int64_t lots) {
  return (Amount(security, lots) * price / security["FACEVALUE"].Number()).Rounded(2);
}

/// The value that orders and trades show. For a swap it is that of the first leg.
inline Decimal TradeValue(const Row& security, Decimal price, int64_t lots) {
  return Cost(security, IsSwap(security) ? security["BASEPRICE"].Number() : price, lots);
}

/// The side of a row of ORDERS or TRADES.
inline Side SideOf(const Row& row) {
  return row["BUYSELL"] == "B" ? Side::Buy : Side::Sell;
}

inline Value Letter(Side side) {
  return static_cast<char>(side);
}

}  // namespace simulator
