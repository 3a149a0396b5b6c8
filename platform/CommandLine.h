#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace salvent {

/// The program's arguments, without its own name. Empty until start-up (or a test) sets them.
const QStringList& CommandLine();
void SetCommandLine(QStringList arguments);

/// Whether an argument is the name, in any letter case, after one of the switch characters.
bool FindCmdLineSwitch(const QString& name, const QString& switchChars = "-/");

/// The value of a switch, given in the next argument or appended to the name, directly or after ":" or "=". Nothing
/// when the switch is absent or has no value; a next argument that begins with "-" is no value.
std::optional<QString> FindCmdLineValue(const QString& name, const QString& switchChars = "-/");

}  // namespace salvent
