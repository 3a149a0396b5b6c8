#pragma once

#include <QByteArrayView>

#include "engine/model/KelmaFwd.h"

namespace salvent {

/// Adds the enumerations, tables and transactions that the engine describes. Throws EQELError for a malformed reply.
void ReadStructureReply(TKelmaIface& iface, QByteArrayView reply, int version);

}  // namespace salvent
