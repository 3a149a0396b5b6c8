#pragma once

#include <memory>

#include "engine/model/KelmaFwd.h"
#include "store/VynFwd.h"

namespace salvent {

/// A new record within the table's row limits, for which finished orders may have to go. Null when the table is full.
std::unique_ptr<TVynRecord> CreateVynRecord(TKelmaMessage& table);

}  // namespace salvent
