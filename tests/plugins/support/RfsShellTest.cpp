#include "tests/plugins/support/RfsShellTest.h"

#include <gtest/gtest.h>

#include "foundation/translation/Translator.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/model/VynStore.h"
#include "ui/shell/options/ValidataFrame.h"

namespace test {

using namespace salvent;

RfsShellTest::RfsShellTest(const QString& language) {
  if (!language.isEmpty()) {
    Settings().Globals().Language = language;
    Translator().SetLanguage(language);
  }
  RegisterRfs();
  Module = Create<TmdlRFS>();
  TTEConnection& profile = Settings().Globals().Connections().Current();
  TTESessionConfig& rfs = profile.Session("RFS");
  rfs.Enabled = true;
  rfs.Bridge.SetHosts(QString::fromStdString(Simulator.Rfs().Host()));
  rfs.Bridge.SetServer("PRACTICE");
  dynamic_cast<TValidataConfig&>(rfs.Bridge.CryptoConfig()).Secure = false;
  Settings().Globals().Connections().Flush();
}

bool RfsShellTest::RfsConnected() const {
  return Module->Client() && Module->Client()->State() == kcsConnected && Module->Store() && Module->Storage();
}

void RfsShellTest::LogOnBoth() {
  LogOn();
  ASSERT_TRUE(WaitFor([&] { return RfsConnected(); })) << Module->Client()->ErrorMessage().toStdString();
}

}  // namespace test
