#include "tests/plugins/support/RfsShellTest.h"

#include <gtest/gtest.h>

#include "foundation/translation/Translator.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/model/VynStore.h"

namespace test {

using namespace salvent;

RfsShellTest::RfsShellTest(const QString& language) {
  if (!language.isEmpty()) {
    Settings().Globals().Language = language;
    Translator().SetLanguage(language);
  }
  RegisterRfs();
  Module = Create<TmdlRFS>();
  EnablePracticeSession("RFS", Simulator.Rfs());
}

bool RfsShellTest::RfsConnected() const {
  return Module->Client() && Module->Client()->State() == kcsConnected && Module->Store() && Module->Storage();
}

void RfsShellTest::LogOnBoth() {
  LogOn();
  ASSERT_TRUE(WaitFor([&] { return RfsConnected(); })) << Module->Client()->ErrorMessage().toStdString();
}

}  // namespace test
