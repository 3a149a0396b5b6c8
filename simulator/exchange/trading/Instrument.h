#pragma once

#include <optional>

#include "simulator/exchange/model/Table.h"
#include "simulator/exchange/trading/Book.h"

// The arithmetic of a row of SECURITIES.
namespace simulator {

inline bool IsSwap(const Row& security) {
  return security["INSTRTYPE"] == "W";
}

/// An instrument with a fixing date deals at the fixing price; one whose code ends with "_WAPV" at that price and the
/// margin that an order gives.
inline bool IsFixing(const Row& security) {
  return !security["FIXINGDATE"].IsNull();
}
inline bool HasFixingMargin(const Row& security) {
  return security["SECCODE"].Text().ends_with("_WAPV");
}

/// Units of the base currency in that many lots.
inline Decimal Amount(const Row& security, int64_t lots) {
  return security["LOTSIZE"].Number() * lots;
}

/// What that many lots cost in the quote currency, or none where a product on the way would pass the largest number.
/// For a swap that is the difference between its legs.
inline std::optional<Decimal> CheckedCost(const Row& security, Decimal price, int64_t lots) {
  const std::optional<Decimal> amount = Decimal::Product(security["LOTSIZE"].Number(), lots);
  const std::optional<Decimal> cost = amount ? Decimal::Product(*amount, price) : std::nullopt;
  if (!cost) return {};
  return (*cost / security["FACEVALUE"].Number()).Rounded(2);
}

/// That of lots and a price that the checks of an order have kept in range.
inline Decimal Cost(const Row& security, Decimal price, int64_t lots) {
  return CheckedCost(security, price, lots).value();
}

/// The value that orders and trades show, or none as for the cost. For a swap it is that of the first leg.
inline std::optional<Decimal> CheckedTradeValue(const Row& security, Decimal price, int64_t lots) {
  return CheckedCost(security, IsSwap(security) ? security["BASEPRICE"].Number() : price, lots);
}

inline Decimal TradeValue(const Row& security, Decimal price, int64_t lots) {
  return CheckedTradeValue(security, price, lots).value();
}

/// The side of a row of ORDERS or TRADES.
inline Side SideOf(const Row& row) {
  return row["BUYSELL"] == "B" ? Side::Buy : Side::Sell;
}

inline Value Letter(Side side) {
  return static_cast<char>(side);
}

}  // namespace simulator
