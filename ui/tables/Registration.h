#pragma once

namespace salvent {

/// Makes the table windows known: the factory of the "Table" windows of desktops, and the window classes by name.
void RegisterTables();

}  // namespace salvent
