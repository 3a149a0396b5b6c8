#pragma once

#include <vector>

#include <QStringList>

#include "store/VynFwd.h"

namespace salvent {

/// The columns of `table` that a set's key columns name, in order. Throws for a name that the table lacks.
std::vector<const TVynColumn*> ValueSetKeyColumns(const TVynTable& table, const QStringList& names);

/// The id of a row in a value set: the texts of its key columns, joined by tabs.
QString ValueSetRowId(const TVynRecord& row, const std::vector<const TVynColumn*>& keyColumns);

}  // namespace salvent
