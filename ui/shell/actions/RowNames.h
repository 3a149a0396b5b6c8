#pragma once

#include <QString>

namespace salvent {

class TVynRecord;

/// How a confirmation names a row, as the user checks it: an order, a trade or a deal by its number after the number
/// sign of the language ("#", "№"), instrument, side, quantity and price; a user, a firm or an account by its code and
/// name. Empty for any other row.
QString NameRow(const TVynRecord& row);

/// A row's name without the number that it begins with where the prompt names that number already, after either
/// number sign and a blank or none, as "#102078", "№102078" or "№ 102078".
QString WithoutNumberNamedIn(const QString& name, const QString& prompt);

/// Whether the prompt names already the user, firm or account that a row's name stands for, by its code as a word of
/// its own, as "suspend "Practice trader" (TRADER) user" does: the name would say it again.
bool CodeNamedIn(const QString& name, const QString& prompt);

}  // namespace salvent
