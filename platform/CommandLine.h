#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace salvent {

/// The program's arguments, without its own name. Empty until start-up (or a test) sets them.
const QStringList& CommandLine();
void SetCommandLine(QStringList arguments);
/// Takes the arguments after the program's name, then blanks the value of -password in `argv`, where every user of
/// the computer can read it for as long as the process runs.
void SetCommandLine(int argc, char** argv);
/// Wipes an argument that holds a secret once it has been read; the argument stays, empty.
void ForgetCmdLineArgument(qsizetype index);

/// Whether an argument is the name, in any letter case, after one of the switch characters.
bool FindCmdLineSwitch(const QString& name, const QString& switchChars = "-/");

/// The value of a switch, given in the next argument or appended to the name, directly or after ":" or "=". Nothing
/// when the switch is absent or has no value; a next argument that begins with "-" is no value.
std::optional<QString> FindCmdLineValue(const QString& name, const QString& switchChars = "-/");
/// The argument after the first that is the switch and nothing more, whatever it holds: a value appended to the
/// name counts for nothing here. Nothing when the switch is absent or comes last.
std::optional<QString> FindCmdLineNextArgument(const QString& name, const QString& switchChars = "-/");

}  // namespace salvent
