#pragma once

#include "engine/model/KelmaFwd.h"
#include "platform/Xml.h"

namespace salvent {

/// Refines the engine's description of itself by the merged overlays, once. The main session's interface must then have
/// securities, boards and unique securities. The vocabulary is in docs/overlays.md.
void ApplyOverlay(TKelmaIface& iface, const TXmlNode& root, bool isMainSession);

}  // namespace salvent
