#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "foundation/utils/Utils.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/shell/plugins/PluginManager.h"

namespace salvent {
namespace {

using testing::ElementsAre;

class Plugins : public test::WindowTest {
protected:
  void Install(const QString& name, const QString& library = "SamplePlugin.bpl") {
    ASSERT_TRUE(QFile::copy(MainExecutablePath() + library, Folder.filePath(name)));
  }
  static QString Log() { return qEnvironmentVariable("PLUGIN_LOG"); }

  /// The sample package writes what it is told to the environment variable, until its freeing at the manager's end.
  struct EmptyLog {
    EmptyLog() { qunsetenv("PLUGIN_LOG"); }
    ~EmptyLog() { qunsetenv("PLUGIN_LOG"); }
  } PluginLog;
  QTemporaryDir Folder;
  TPluginManager Manager;
};

TEST_F(Plugins, OnlyKnownPackagesAreLoaded) {
  for (const char* name : {"sample.bpl", "Stranger.bpl", "Capital.BPL"}) Install(name);
  Manager.AddKnownPlugin("SAMPLE.bpl");
  Manager.AddKnownPlugin("Capital.BPL");

  Manager.LoadPlugins(Folder.path());
  Manager.Notify(7);

  EXPECT_TRUE(Manager.PluginSetup("Sample", "colour=red"));
  EXPECT_FALSE(Manager.PluginSetup("sample", "colour=blue"));
  EXPECT_EQ(Log(), "7;colour=red;");
}

TEST_F(Plugins, APackageThatFailsLeavesNothingBehindAndSparesTheOthers) {
  Install("Alien.bpl", "bridge/libvandrel.so");
  Install("Faulty.bpl");
  Install("Sample.bpl");
  for (const char* name : {"Alien.bpl", "Faulty.bpl", "Sample.bpl"}) Manager.AddKnownPlugin(name);

  Manager.LoadPlugins(Folder.path());
  Manager.Notify(7);

  EXPECT_THAT(TakeErrors(), ElementsAre(Folder.filePath("Alien.bpl") + " is not a valid plugin", "Out of order"));
  EXPECT_EQ(Log(), "freed;7;");
}

}  // namespace
}  // namespace salvent
