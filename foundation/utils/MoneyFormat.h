#pragma once

#include <QString>

#include "platform/Fixed.h"

namespace salvent {

/// Grouped digits and exactly `decimals` decimals, a half rounded away from zero. A number of more than 16 integer
/// digits is written in scientific form.
QString FormatDouble(double value, int decimals);
/// FormatDouble without loss of digits.
QString FormatMoney(Currency value, int decimals);

/// Makes one space of every run of spaces and control characters.
QString RemoveUnreadableChars(QString text);

}  // namespace salvent
