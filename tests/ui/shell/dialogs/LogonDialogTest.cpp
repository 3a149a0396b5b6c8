#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gmock/gmock.h>

#include "platform/CommandLine.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/shell/dialogs/LogonDialog.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

class LogonDialog : public ShellTest {
protected:
  TdlgTELogon& Dialog() const { return *qobject_cast<TdlgTELogon*>(salvent::LogonDialog(true)); }
  QComboBox* Users() const { return Child<QComboBox>(&Dialog(), "cbUser"); }

  static QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }

  /// A folder of the per-user settings, as a user who has logged on before has one.
  static void MakeUserFolder(const QString& name) {
    QDir().mkpath(Settings().UserPath(Settings().BasePath(), {}) + name);
  }
};

TEST_F(LogonDialog, TheFirstLogsOnFromTheCommandLineAndTheNextAsks) {
  SetCommandLine(
      {"-nss", "-user", "TRADER", "/PASSWORD", "'tr''ader'", "-interface", "IFC_Custom", "-noloadcache", "/logging"});
  Start();

  TdlgTELogon* first = &Dialog();
  EXPECT_EQ(first->ModalResult(), mrOk);
  EXPECT_EQ(first->UserID(), "TRADER");
  EXPECT_EQ(first->Password(), "tr'ader");
  EXPECT_TRUE(first->NoCacheChecked());
  EXPECT_FALSE(first->LoggingChecked());
  EXPECT_EQ(TdlgTELogon::InterfaceID(), "IFC_Custom");
  Free(first);

  Settings().Globals().LastUser = "MANAGER";
  EXPECT_EQ(Dialog().ModalResult(), mrNone);
  EXPECT_EQ(Dialog().UserID(), "MANAGER");
  EXPECT_TRUE(Dialog().OptionsHidden());
}

TEST_F(LogonDialog, ShapesTheUserIdAsItIsTypedOrPasted) {
  Start();
  QLineEdit* edit = Users()->lineEdit();

  for (const auto& [typed, shown] :
       {std::pair{"tr ad", "TR_AD"}, {"a-b", "AB"}, {"ab/..", "AB"}, {"Sonja7", "SONJA7"}}) {
    edit->clear();
    Type(edit, typed);
    EXPECT_EQ(edit->text(), shown) << typed;
  }
  edit->clear();
  Type(edit, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(edit->text(), "ABCDEFGHIJKL");
  // An id copied from a message brings the blanks around it, which would make another id of it.
  for (const auto& [pasted, shown] :
       {std::pair{" trader1 ", "TRADER1"}, {"TRADER1\t", "TRADER1"}, {"tr ad ", "TR_AD"}}) {
    edit->clear();
    ClipboardCopy(pasted);
    Press(edit, "Ctrl+V");
    EXPECT_EQ(edit->text(), shown) << pasted;
  }
}

TEST_F(LogonDialog, KeepsAPasswordLongerThanItTakesInRedAndSendsNothing) {
  // Given on the command line, it is not sent cut to its first characters: the dialog asks for the password.
  SetCommandLine({"-user", "TRADER", "-password", "secret12345"});
  Start();
  TdlgTELogon& dialog = Dialog();
  EXPECT_EQ(dialog.ModalResult(), mrNone);

  ShowActive(&dialog);
  auto* password = Child<QLineEdit>(&dialog, "edPassword");
  ClipboardCopy("secret12345");
  Press(password, "Ctrl+V");
  EXPECT_EQ(password->text(), "secret12345");
  EXPECT_FALSE(Child<QWidget>(&dialog, "Ok")->isEnabled());
  // Enter points at the password, with a note that tells its limit but not the password.
  Press(password, "Return");
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  ASSERT_TRUE(WaitForNote(password));
  EXPECT_EQ(ShownNote(password), "Password takes at most 10 characters");

  Press(password, "End, Backspace");
  EXPECT_TRUE(Child<QWidget>(&dialog, "Ok")->isEnabled());
  // Typed, it stops at the limit.
  Type(password, "XY");
  EXPECT_EQ(password->text(), "secret1234");
  dialog.hide();
}

TEST_F(LogonDialog, OffersTheUsersThatTheProfileAdmits) {
  for (const char* folder : {"TRADER", "MANAGER", "_A", "9LIVES", "ABCDEFGHIJKLM"}) MakeUserFolder(folder);
  Start();
  EXPECT_THAT(Items(Users()), ElementsAre("_A", "MANAGER", "TRADER"));
  Free(&Dialog());

  Settings().Globals().Connections().Current().AddUser("TRADER");
  EXPECT_THAT(Items(Users()), ElementsAre("TRADER"));
}

TEST_F(LogonDialog, DeletesOnlyTheListedUserThatIsSelected) {
  for (const char* folder : {"TRADER", "MANAGER"}) MakeUserFolder(folder);
  Settings().Globals().LastUser = "TRADER";
  Start();
  TdlgTELogon& dialog = Dialog();
  dialog.SetOptionsHidden(false);
  auto* remove = Child<QToolButton>(&dialog, "DeleteUser");

  // A typed name that the list doesn't hold, a path above all, deletes nothing.
  Users()->setEditText("../TRADER");
  dialog.UpdateActions();
  EXPECT_FALSE(remove->isEnabled());

  Users()->setCurrentIndex(Users()->findText("TRADER"));
  dialog.UpdateActions();
  ASSERT_TRUE(remove->isEnabled());
  Modals.Answer(mrYes);
  Click(remove);

  EXPECT_THAT(Modals.LastText().toStdString(), AllOf(HasSubstr("TRADER"), HasSubstr("user will be deleted.")));
  EXPECT_FALSE(QDir(Settings().UserPath(Settings().BasePath(), "TRADER")).exists());
  EXPECT_TRUE(QDir(Settings().UserPath(Settings().BasePath(), "MANAGER")).exists());
  EXPECT_THAT(Items(Users()), ElementsAre("MANAGER"));
  EXPECT_EQ(Settings().Globals().LastUser, "");
  EXPECT_EQ(Users()->currentIndex(), -1);
}

TEST_F(LogonDialog, GoesOnFromTheUserToThePassword) {
  Start();
  TdlgTELogon& dialog = Dialog();
  ShowActive(&dialog);
  Users()->setFocus();
  Type(Users(), "TRADER");

  Press(Users(), "Return");

  EXPECT_TRUE(Child<QWidget>(&dialog, "edPassword")->hasFocus());
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  dialog.hide();
}

TEST_F(LogonDialog, TellsOnEnterThatTheUserIdLeftEmptyIsRequired) {
  Start();
  TdlgTELogon& dialog = Dialog();
  ShowActive(&dialog);
  Users()->setEditText("");
  auto* password = Child<QLineEdit>(&dialog, "edPassword");
  password->setFocus();
  Type(password, "trader");
  ASSERT_FALSE(Child<QWidget>(&dialog, "Ok")->isEnabled());
  EXPECT_EQ(ShownNote(Users()), "");

  Press(password, "Return");

  ASSERT_TRUE(WaitForNote(Users(), "User ID is required"));
  EXPECT_TRUE(Users()->hasFocus());
  EXPECT_EQ(dialog.ModalResult(), mrNone);
  dialog.hide();
}

TEST_F(LogonDialog, FoldsItsOptionsToTheProfileName) {
  Start();
  TdlgTELogon& dialog = Dialog();
  ShowActive(&dialog);

  ASSERT_TRUE(dialog.OptionsHidden());
  EXPECT_TRUE(Child<QWidget>(&dialog, "lbConnectTo")->isVisible());
  EXPECT_FALSE(Child<QWidget>(&dialog, "cbProfile")->isVisible());
  EXPECT_FALSE(Child<QWidget>(&dialog, "NoCache")->isVisible());
  const int folded = dialog.height();

  Click(&dialog, "OptionsButton");
  EXPECT_TRUE(Child<QWidget>(&dialog, "cbProfile")->isVisible());
  EXPECT_TRUE(Child<QWidget>(&dialog, "NoCache")->isVisible());
  EXPECT_FALSE(Child<QWidget>(&dialog, "lbConnectTo")->isVisible());
  EXPECT_FALSE(Child<QWidget>(&dialog, "LoadOffline")->isVisible());
  EXPECT_GT(dialog.height(), folded);
  dialog.hide();
}

}  // namespace
}  // namespace salvent
