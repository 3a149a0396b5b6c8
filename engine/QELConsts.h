#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <QString>

#include "foundation/translation/Consts.h"
#include "foundation/utils/BaseCurrency.h"
#include "platform/Fixed.h"
#include "settings/Edition.h"
#include "store/criteria/MarketType.h"

namespace salvent {

/// The texts of the engine layer: the section "QELConsts".
class TQELConsts final : public TConsts {
public:
  static TQELConsts& Instance();

private:
  TQELConsts();
};

/// Any thread may ask. A key that is neither registered nor translated gives an empty text.
QString TranslateQELConst(const QString& key);

QString MarketTypeToStr(TVynMarketType market);
QString MarketTypesToStr(TVynMarketTypes markets);
/// Throws for an empty set.
TVynMarketType GetFirstMarket(TVynMarketTypes markets);

/// By the number of decimals.
inline constexpr std::span<const std::int64_t> DecimalDividers{Factors.data(), 16};
inline constexpr std::array CurrencyMultipliers{10000, 1000, 100, 10, 1};

/// The filter expression that picks a market's instruments; empty when all belong to it.
constexpr const char* sInstrTypeFilter(TVynMarketType market) {
  return market == mktGko ? "INSTRTYPE<>'Z'" : market == mktDeposits ? "INSTRTYPE='Z'" : "";
}

/// The firm types that may be counterparties, which an edition narrows, and those that may not.
inline std::uint32_t DefaultCpFirmTypeMask = 0xFFFFFFFF;
inline constexpr std::uint32_t DefaultCpFirmTypeNotMask = 0x6000;

/// The settlement banks.
inline constexpr char BANKID_Tp[] = "KLZ";
inline constexpr char BANKID_T0[] = "HDQ";

/// With vcrExcludePrice an order is valued as if its price were 1.
enum class TValueCalculationRule { vcrIncludePrice, vcrExcludePrice };
using enum TValueCalculationRule;

}  // namespace salvent
