#pragma once

namespace salvent {

struct TShellOptions;

/// Registers all that the main window and the layers below it look up by name. It comes before the settings are read.
void RegisterShell();

/// Completes the options from the command line and switches to the stored language, before any window exists.
/// After a failure, of which the user has been told, the program must end.
bool AllowApplicationStart(TShellOptions& options);

}  // namespace salvent
