#include <QApplication>
#include <QComboBox>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "platform/CommandLine.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/toolkit/forms/Application.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using LogonDialogs = ShellTest;

/// Also saves a picture of the form under the name.
void ExpectLegible(TForm& form, const QString& picture) {
  QApplication::processEvents();
  EXPECT_THAT(ClippedTexts(form), IsEmpty()) << form.Caption().toStdString();
  Picture(&form, picture);
}

TEST_F(LogonDialogs, ShowEveryTextWhole) {
  SetCommandLine({"-nss"});
  Options.AllowSnapshot = true;
  Settings().Globals().Connections().Current().Ulmar.Bridge.SetConfirmConnection(true);
  Start();
  Modals.Drive([](TForm& logon) {
    ExpectLegible(logon, "logon");
    Click(&logon, "OptionsButton");
    ExpectLegible(logon, "logon-options");
    Child<QComboBox>(&logon, "cbUser")->setEditText("TRADER");
    Fill(&logon, "edPassword", "trader");
    Press(&logon, "Return");
  });
  Modals.Drive([](TForm& confirmation) {
    ExpectLegible(confirmation, "confirmation");
    Click(&confirmation, "Ok");
  });
  Modals.Drive([](TForm& boards) {
    ExpectLegible(boards, "boards");
    Press(&boards, "Return");
  });
  Action("Connect").Execute();
  ASSERT_TRUE(WaitFor([this] { return Main->Session.Good; }));

  TForm* info = OpenConnectionInfo(Main->UlmarManager().Principal());
  ASSERT_TRUE(info);
  ExpectLegible(*info, "server-info");
  Click(info, "OptionsButton");
  ExpectLegible(*info, "server-info-options");
  info->Close();
}

}  // namespace
}  // namespace salvent
