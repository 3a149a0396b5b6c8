#pragma once

#include <cstdint>
#include <map>

#include <QString>

#include "engine/model/KelmaFwd.h"
#include "platform/DateTime.h"
#include "platform/Fixed.h"

namespace salvent {

enum class TOrderDirection { odBuy, odSell };
using enum TOrderDirection;

/// Where an order stands on one side of a book.
struct TOrderPlace {
  auto operator<=>(const TOrderPlace&) const = default;

  TOrderDirection BuySell;
  double Price;
  TDateTime ActTime;  ///< 0 unless it waits for its activation.
};

/// The own orders at one place, or a change of them.
struct TOrderQueueLevel {
  int Num = 0;
  std::int64_t Qty = 0;
  double Value = 0;  ///< The remaining repo value.
};

/// The own orders in one security.
class TOrderBook {
public:
  TOrderBook(const TKelmaIface& iface, QString secBoard, QString secCode);

  /// The level after the change; null when no order is left there.
  const TOrderQueueLevel* Update(const TOrderPlace& place, const TOrderQueueLevel& change);
  const TOrderQueueLevel* FindLevel(const TOrderPlace& place) const;

  bool CanCalcValue() const { return fCanCalcValue && fInstrType != u'F'; }
  double LevelValue(const TOrderPlace& place, const TOrderQueueLevel& level) const;

private:
  const TKelmaIface& fIface;
  const QString fSecBoard;
  const QString fSecCode;
  std::map<TOrderPlace, TOrderQueueLevel> fLevels;

  bool fCanCalcValue = false;
  bool fIsRepo = false;
  QChar fQuoteBasis;
  QChar fInstrType;
  double fFaceValue = 1;
  double fBasePrice = 0;
  TFixed fLotSize;
};

}  // namespace salvent
