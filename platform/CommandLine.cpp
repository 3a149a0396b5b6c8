#include "platform/CommandLine.h"

#include <algorithm>
#include <cstring>

#include "platform/Secrets.h"
#include "platform/Text.h"

namespace salvent {
namespace {

QStringList& Arguments() {
  static QStringList arguments;
  return arguments;
}

/// What follows the switch's name in the argument; nothing when the argument is not that switch.
std::optional<QString> AfterSwitch(const QString& argument, const QString& name, const QString& switchChars) {
  if (argument.isEmpty() || !switchChars.contains(argument.front())) return std::nullopt;
  if (!StartsText(name, QStringView(argument).sliced(1))) return std::nullopt;
  return argument.sliced(1 + name.size());
}

}  // namespace

const QStringList& CommandLine() {
  return Arguments();
}

void SetCommandLine(QStringList arguments) {
  Arguments() = std::move(arguments);
}

void SetCommandLine(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  for (int i = 1; i + 1 < argc; ++i) {
    if (AfterSwitch(arguments[i - 1], "password", "-/") == QString())
      std::memset(argv[i + 1], 0, std::strlen(argv[i + 1]));
  }
  SetCommandLine(std::move(arguments));
}

void ForgetCmdLineArgument(qsizetype index) {
  if (index >= 0 && index < Arguments().size()) Wipe(Arguments()[index]);
}

bool FindCmdLineSwitch(const QString& name, const QString& switchChars) {
  return std::ranges::any_of(
      CommandLine(), [&](const QString& argument) { return AfterSwitch(argument, name, switchChars) == QString(); });
}

std::optional<QString> FindCmdLineValue(const QString& name, const QString& switchChars) {
  const QStringList& arguments = CommandLine();
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const std::optional<QString> rest = AfterSwitch(arguments[i], name, switchChars);
    // A path such as "/user/layout.xml" is the value of another switch.
    if (!rest || rest->startsWith(u'/')) continue;
    if (!rest->isEmpty()) return rest->startsWith(u':') || rest->startsWith(u'=') ? rest->sliced(1) : rest;
    if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(u'-')) return arguments[i + 1];
  }
  return std::nullopt;
}

std::optional<QString> FindCmdLineNextArgument(const QString& name, const QString& switchChars) {
  const QStringList& arguments = CommandLine();
  const auto found = std::ranges::find_if(
      arguments, [&](const QString& argument) { return AfterSwitch(argument, name, switchChars) == QString(); });
  if (found == arguments.end() || found + 1 == arguments.end()) return std::nullopt;
  return *(found + 1);
}

}  // namespace salvent
