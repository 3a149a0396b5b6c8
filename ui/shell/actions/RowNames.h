#pragma once

#include <QString>

namespace salvent {

class TVynRecord;

/// How a confirmation names a row, as the user checks it: an order, a trade or a deal by its number after the number
/// sign of the language ("#", "№"), instrument, side, quantity and price; a user, a firm or an account by its code and
/// name. Empty for any other row.
QString NameRow(const TVynRecord& row);

}  // namespace salvent
