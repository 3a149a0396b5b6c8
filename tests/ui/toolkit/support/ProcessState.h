#pragma once

#include <utility>
#include <vector>

#include <QPointer>
#include <QProcessEnvironment>
#include <QStringList>
#include <QWidget>

namespace test {

/// What one test can change for every later test of the process: the prompts of the layers below the windows, the
/// program's language with Qt's texts and the formats of numbers and dates, the default locale, the program's clock,
/// command line and title, the environment and working folder, the application's look and cursor, and the windows that
/// are open, shown modally or hold the mouse or the keyboard.
class ProcessState {
public:
  /// The state as it stands.
  ProcessState();

  /// What differs from `before`, one sentence for each setting, saying what it was and what it is; each window that is
  /// open now but wasn't then.
  QStringList ChangesSince(const ProcessState& before) const;

private:
  /// A setting's name and how it stands, as a test's failure tells them.
  std::vector<std::pair<QString, QString>> fSettings;
  QProcessEnvironment fEnvironment;
  std::vector<QPointer<QWidget>> fWindows;
};

}  // namespace test
