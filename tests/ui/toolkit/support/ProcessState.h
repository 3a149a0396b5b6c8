#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QPointer>
#include <QProcessEnvironment>
#include <QStringList>
#include <QWidget>

#include "platform/TypeName.h"

namespace test {

/// What one test can change for every later test of the process: the prompts of the layers below the windows, the
/// program's language with Qt's texts and the formats of numbers and dates, the default locale, the program's clock,
/// command line and title, the environment and working folder, the application's look and cursor, the windows that are
/// open, shown modally or hold the mouse or the keyboard, and what the higher layers' fixtures have it watch.
class ProcessState {
public:
  /// The state as it stands.
  ProcessState();

  /// What differs from `before`, one sentence for each setting, saying what it was and what it is; each window that is
  /// open now but wasn't then.
  QStringList ChangesSince(const ProcessState& before) const;

  /// Has each state taken from now on tell how a setting of a higher layer stands, as `describe` gives it. A state
  /// taken before knows nothing of it, and `ChangesSince` that state passes it over. A name watched already stays.
  static void Watch(const QString& name, std::function<QString()> describe);

private:
  /// A setting's name and how it stands, as a test's failure tells them.
  std::vector<std::pair<QString, QString>> fSettings;
  QProcessEnvironment fEnvironment;
  std::vector<QPointer<QWidget>> fWindows;
};

/// The class and the address of an installed object, or "none".
template <class T>
QString Installed(const T* object) {
  return object
             ? salvent::TypeName(typeid(*object)) + " at 0x" + QString::number(reinterpret_cast<quintptr>(object), 16)
             : QString("none");
}

}  // namespace test
