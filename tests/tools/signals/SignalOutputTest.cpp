#include <utility>

#include <QFile>

#include <gtest/gtest.h>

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
  ASSERT_TRUE(QFile::copy(":/sounds/signal.wav", chime));
  QFile wave(chime);
  ASSERT_TRUE(wave.open(QIODevice::ReadOnly));
  const QByteArray sound = wave.readAll();
  // Qt's sound output may take any of these for a sound that is ready and plays nothing.
  const std::pair<const char*, QByteArray> unplayable[] = {
      {"gone", {}},
      {"noise", "RIFF, but no sound"},
      {"cut format", sound.first(30)},
      {"no sound", sound.first(36) + "data" + QByteArray(4, 0)},
      {"cut chunk", sound.first(36) + QByteArray("LIST\xff\0\0\0", 8)},
  };
  for (const auto& [name, content] : unplayable) {
    QFile file(folder + '/' + name + ".wav");
    ASSERT_TRUE(content.isEmpty() || (file.open(QIODevice::WriteOnly) && file.write(content) == content.size()));
  }
  // Only the first sound of the process loads Qt's sound output, and that may have come before.
  const bool loaded = QtSoundLoaded();
  TSystemSignalOutput output;
  EXPECT_TRUE(output.Source().isEmpty()) << "Nothing is opened before the first sound";
  EXPECT_EQ(QtSoundLoaded(), loaded) << "Qt's sound output is loaded only for the first sound";

  output.PlaySound({});
  EXPECT_EQ(output.Source(), TSystemSignalOutput::StandardSound());
  EXPECT_TRUE(QtSoundLoaded());
  output.PlaySound(chime);
  EXPECT_EQ(output.Source(), QUrl::fromLocalFile(chime));
  for (const auto& [name, content] : unplayable) {
    output.PlaySound(chime);
    output.PlaySound(folder + '/' + name + ".wav");
    EXPECT_EQ(output.Source(), TSystemSignalOutput::StandardSound()) << name;
  }
}

}  // namespace
}  // namespace test
