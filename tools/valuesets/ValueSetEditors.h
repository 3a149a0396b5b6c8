#pragma once

namespace salvent {

/// Installs the value-set editors of the user tools for the transaction dialogs.
void RegisterValueSetEditors();

}  // namespace salvent
