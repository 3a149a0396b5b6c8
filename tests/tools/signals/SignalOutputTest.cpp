#include <QFile>

#include "tests/support/Sandbox.h"
#include "tests/ui/toolkit/support/Input.h"
#include "tools/signals/SignalOutput.h"

namespace test {
namespace {

using namespace salvent;

bool QtSoundLoaded() {
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

// The test machine has no sound device: the sounds must be lost without an error or a wait.
TEST(SystemSignalOutput, PlaysAChosenFileAndTheStandardSoundInPlaceOfOneThatCantBePlayed) {
  const QString folder = QString::fromStdString(NewFolder().string());
  const QString chime = folder + "/chime.wav";
  const QString noise = folder + "/noise.wav";
  ASSERT_TRUE(QFile::copy(":/sounds/signal.wav", chime));
  QFile junk(noise);
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly) && junk.write("RIFF, but no sound") > 0);
  junk.close();
  TSystemSignalOutput output;
  EXPECT_TRUE(output.Source().isEmpty()) << "Nothing is opened before the first sound";
  EXPECT_FALSE(QtSoundLoaded()) << "Qt's sound output is loaded only for the first sound";

  output.PlaySound({});
  EXPECT_EQ(output.Source(), TSystemSignalOutput::StandardSound());
  EXPECT_TRUE(QtSoundLoaded());
  output.PlaySound(chime);
  EXPECT_EQ(output.Source(), QUrl::fromLocalFile(chime));
  output.PlaySound(folder + "/gone.wav");
  EXPECT_EQ(output.Source(), TSystemSignalOutput::StandardSound());

  output.PlaySound(noise);
  EXPECT_EQ(output.Source(), QUrl::fromLocalFile(noise));
  EXPECT_TRUE(WaitFor([&] { return output.Source() == TSystemSignalOutput::StandardSound(); }));
}

}  // namespace
}  // namespace test
