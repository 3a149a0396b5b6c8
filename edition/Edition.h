#pragma once

#include "ui/shell/ShellOptions.h"

namespace salvent {

/// Registers all that the currency market's terminal looks up by name, the shell's classes included.
void RegisterEdition();

/// The edition's interfaces and behaviour.
TShellOptions EditionOptions();

}  // namespace salvent
