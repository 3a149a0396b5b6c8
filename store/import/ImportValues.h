#pragma once

#include <QStringView>

#include "platform/Variant.h"
#include "store/VynFwd.h"

namespace salvent {

/// Takes the first value and its delimiter off a line. A value that is empty or all blanks is Null, unless it is
/// quoted.
Variant TakeNextValue(QStringView& line, QChar delimiter);

/// Checks a value against the column's length and decimals, throwing EImportColumnError, and stores it.
void StoreImportedValue(TVynRecord& row, const TVynColumn& column, const Variant& value);

}  // namespace salvent
