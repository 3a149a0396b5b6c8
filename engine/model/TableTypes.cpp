#include "engine/model/TableTypes.h"

#include <iterator>
#include <utility>

#include "platform/CommandLine.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {

namespace {

static_assert(std::size(STableTypes) == static_cast<int>(kttStats) + 1);

constexpr std::pair<const char*, TKelmaTableType> OtherNames[] = {
    {"QUOTEBOOK", kttOrderbook}, {"EXT_ORDERBOOK", kttOrderbook}, {"ALLTRADES", kttAllTrades},
    {"SYSTIME", kttSysTime},     {"RESYSTIME", kttSysTime},       {"SECS", kttSecs},
    {"EXT_ORDERS", kttOrders},
};

int RowIncrement(TKelmaTableType type) {
  switch (type) {
    case kttOrders: return 50'000;
    case kttTrades:
    case kttAllTrades: return 25'000;
    case kttOrderbook:
    case kttPosnDetls:
    case kttSecs:
    case kttNegdeals:
    case kttUsTrades:
    case kttReports: return 10'000;
    case kttPositions:
    case kttUsers:
    case kttHoldings:
    case kttFirms: return 5'000;
    default: return 1'000;
  }
}

}  // namespace

TKelmaTableType TableTypeOf(const QString& name) {
  for (std::size_t type = 0; type < std::size(STableTypes); ++type) {
    if (SameText(name, STableTypes[type])) return static_cast<TKelmaTableType>(type);
  }
  for (const auto& [otherName, type] : OtherNames) {
    if (SameText(name, otherName)) return type;
  }
  return kttNone;
}

TRowLimits TRowLimits::Of(TKelmaTableType type) {
  const int limit = type == kttOrders ? StrToIntDef(FindCmdLineValue("maxorders").value_or(QString()), 0) : 0;
  return {.MaxRecords = RowIncrement(type), .MaxRecordsIncrement = RowIncrement(type), .MaxRecordsLimit = limit};
}

}  // namespace salvent
