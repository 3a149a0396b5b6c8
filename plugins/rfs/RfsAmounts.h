#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

#include "platform/FormatSettings.h"

// The amounts of request-for-stream auctions as a trader types them: "5M", "1.5m", "250k", "2000 oz", "10 000 g".
namespace salvent {

/// What an amount is checked against: the chosen security, if there is one.
struct TRfsAmountRules {
  bool security = false;  ///< Without one an amount is only read, neither checked nor rewritten.
  bool ounce = false;     ///< Counted in troy ounces.
  bool metal = false;     ///< Counted in grams.
  std::int64_t minValue = 1;
  std::int64_t maxValue = 0;
  std::int64_t lotSize = 0;  ///< 0 takes any multiple.
};

/// Reads an amount in units of the security. A plain number of a currency counts in millions, "k" and "m" (Latin or
/// Cyrillic, either case) in thousands and millions. When it is valid for the security, `text` becomes its canonical
/// form: "1.5M", "250K", "2000 oz", "10 000 g". An amount that overflows is invalid.
bool ParseRfsAmount(QString& text, const TRfsAmountRules& rules, std::int64_t& quantity,
                    const TFormatSettings& settings = FormatSettings());

/// The canonical form of an amount, as ParseRfsAmount writes it.
QString RfsAmountText(std::int64_t quantity, const TRfsAmountRules& rules,
                      const TFormatSettings& settings = FormatSettings());

/// The amounts offered for a currency pair ("USD/RUB") or kind of security.
QStringList RfsAmountPresets(const QString& pair, bool ounce, bool swap);

/// A price as a take button draws it: the two digits after the separator (after four for a swap) stand out.
struct TRfsPriceParts {
  QString head;
  QString big;
  QString tail;
};
TRfsPriceParts SplitRfsPrice(const QString& price, bool swap, QChar decimalSeparator);

}  // namespace salvent
