#pragma once

namespace salvent {

/// Makes the standard renderers known by name. Call it before any engine interface is loaded.
void RegisterRenderers();

}  // namespace salvent
