#pragma once

#include "engine/model/KelmaFwd.h"
#include "platform/Xml.h"

namespace salvent {

/// Adds the "Lookup" and the "Dependency" children of a table's or a transaction's element.
void AddLookups(TKelmaMessage& message, const TXmlNode& node);

}  // namespace salvent
