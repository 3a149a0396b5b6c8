#pragma once

#include "tests/ui/shell/support/ShellTest.h"

namespace test {

/// The currency market's main window on the simulator.
class EditionTest : public ShellTest {
protected:
  EditionTest();

  salvent::TfmBaseMain* CreateMainForm() override;
};

}  // namespace test
