#pragma once

#include <cstdint>

#include <QString>

#include "engine/model/KelmaFwd.h"

namespace salvent {

/// The first parameter whose alias, or else name, is exactly this; null when there is none.
const TVynParam* FindInputName(const TVynParams* params, const QString& name);
/// The parameter for an input field, by its name or its alias.
const TVynParam* FindInputName(const TVynParams* params, const TKelmaField& field, bool includeDisabled);

/// A number's text with `decimals` implied decimals, filled with zeros to `size`. Spare decimals are cut, but no digit
/// that counts is: a number that doesn't fit gives a longer text.
QString ConvertInteger(QString text, int size, int decimals);
/// The lowest bit comes first.
QString IntToBitStr(std::int64_t value, int size);

}  // namespace salvent
