#pragma once

#include <QByteArray>
#include <QString>

namespace salvent {

/// The variable that lets the terminal leave a core dump, for support to read: SALVENT_CORE_DUMP=1.
inline constexpr char CoreDumpVariable[] = "SALVENT_CORE_DUMP";

/// Makes the process not dumpable unless the variable asks otherwise: its memory holds the logon password, which a
/// core file would keep in clear. Returns whether the process may dump core now.
bool ChooseCoreDumps();

/// Overwrites the characters in place before letting them go, where no other copy shares them.
void Wipe(QString& text);
void Wipe(QByteArray& bytes);

}  // namespace salvent
