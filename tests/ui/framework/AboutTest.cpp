#include <QFile>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/framework/about/AboutDialog.h"
#include "ui/framework/about/FileVersionInfo.h"
#include "ui/framework/about/SplashForm.h"

namespace salvent {
namespace {

using namespace std::chrono_literals;

using About = test::WindowTest;

QByteArray OwnBlock() {
  QFile file(":/version/VERSION");
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

TEST(VersionInfo, AnswersInTheLocalesLanguageOrElseTheFirst) {
  EXPECT_EQ(GetStringFileInfo(viProductVersion).count(u'.'), 3);
  EXPECT_TRUE(GetStringFileInfo(viFileDescription, {}, "ru").startsWith("Торговый"));
  EXPECT_EQ(GetStringFileInfo(viFileDescription, {}, "uk"), GetStringFileInfo(viFileDescription, {}, "en"));
  EXPECT_EQ(GetStringFileInfo(viUserDefined, "internalname"), "salvent");
  EXPECT_EQ(GetStringFileInfo(viBuildTime), "");
}

TEST(VersionInfo, NamesItsFlagsAndRefusesACutBlock) {
  constexpr int flagsOffset = 68;
  QByteArray block = OwnBlock();
  block[flagsOffset] = 0x21;
  EXPECT_EQ(TFileVersionInfo(block).GetStringFileInfo(viFlags), "Debug Build, Special Build");

  for (qsizetype size = 0; size < block.size() - 4; size += 7) {
    EXPECT_THROW(TFileVersionInfo{block.left(size)}, EFileVersionInfoError) << size;
  }
}

TEST_F(About, ShowsTheVersionAndTheUser) {
  TdlgAbout::Display(nullptr, "1.2", "MU0001");
  EXPECT_TRUE(Modals.LastText().contains("Version 1.2 (64-bit)"));
  EXPECT_TRUE(Modals.LastText().endsWith("User ID:\nMU0001"));
}

TEST_F(About, TheSplashStaysItsTimeAndIsForgottenOnceGone) {
  TManualClock clock(0);
  int logons = 0;
  ShowSplashForm();
  clock.Advance(1990ms);

  DisplaySplashForm(2000, [&] { ++logons; });
  EXPECT_EQ(logons, 0);
  ASSERT_TRUE(test::WaitFor([] { return !SplashForm(); }));
  EXPECT_EQ(logons, 1);

  DisplaySplashForm(2000, [&] { ++logons; });
  EXPECT_EQ(logons, 2);
}

}  // namespace
}  // namespace salvent
