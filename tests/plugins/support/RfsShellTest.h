#pragma once

#include "plugins/rfs/RfsModule.h"
#include "tests/ui/shell/support/ShellTest.h"

namespace test {

/// The main window with the request-for-stream module, whose session the practice connection profile leads to the
/// practice exchange's request-for-stream system.
class RfsShellTest : public ShellTest {
protected:
  RfsShellTest();

  /// The session is connected and has its store.
  bool RfsConnected() const;
  /// Logs on and waits until the request-for-stream session is connected too.
  void LogOnBoth();

  salvent::TmdlRFS* Module;
};

}  // namespace test
