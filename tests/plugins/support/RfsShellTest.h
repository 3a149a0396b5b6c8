#pragma once

#include "plugins/rfs/RfsModule.h"
#include "tests/ui/shell/support/ShellTest.h"

namespace test {

/// The main window with the request-for-stream module, whose session the practice connection profile leads to the
/// practice exchange's request-for-stream system.
class RfsShellTest : public ShellTest {
protected:
  /// A language other than the default one is chosen before the module is made, as the program does at start-up.
  explicit RfsShellTest(const QString& language = {});

  /// The session is connected and has its store.
  bool RfsConnected() const;
  /// Logs on and waits until the request-for-stream session is connected too.
  void LogOnBoth();

  salvent::TmdlRFS* Module;
};

}  // namespace test
