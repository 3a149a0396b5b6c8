#include "foundation/utils/MoneyFormat.h"

#include <algorithm>
#include <cmath>

#include <QRegularExpression>

#include "platform/Format.h"

namespace salvent {

QString FormatDouble(double value, int decimals) {
  if (std::isfinite(value) && std::abs(value) >= 1e16) return FormatFloat("0.00000000000E+00", value);
  return FloatToStrFixed(value, std::max(decimals, 0), true);
}

QString FormatMoney(Currency value, int decimals) {
  return FixedToStr(value, FormatSettings(), true, std::max(decimals, 0));
}

QString RemoveUnreadableChars(QString text) {
  static const QRegularExpression unreadable(R"([\x01-\x20]+)");
  return text.replace(unreadable, " ");
}

}  // namespace salvent
