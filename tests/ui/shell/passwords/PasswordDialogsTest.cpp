#include <QLabel>
#include <QLineEdit>

#include <gmock/gmock.h>

#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/shell/passwords/ChangePwdDialog.h"
#include "ui/shell/passwords/UserPwdDialog.h"
#include "ui/toolkit/helpers/Screen.h"

namespace test {
namespace {

using namespace salvent;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

struct ChangePassword : TransactionTest {
  TdlgChangePwd* Enter(const QString& old, const QString& fresh, const QString& repeated) {
    auto* dialog = OpenDialog<TdlgChangePwd>();
    Fill(dialog, "edOld", old);
    Fill(dialog, "edNew", fresh);
    Fill(dialog, "edRepeat", repeated);
    return dialog;
  }
  std::string Password(const std::string& user) {
    return Session.Simulator.Select("USERS", {{"USERID", user}}).at(0).at("PASSWORD");
  }
};

/// The refusal leaves the focus in the box to mend, not on OK.
TEST_F(ChangePassword, RefusesANewPasswordThatIsOldBadOrNotRepeated) {
  struct Case {
    const char *old, *fresh, *repeated, *message, *box;
  };
  for (const auto& [old, fresh, repeated, message, box] : {
           Case{"trader", "trader", "other", "cannot repeat your previous one", "edNew"},
           Case{"trader", "new pw", "new pw", "cannot contain spaces", "edNew"},
           Case{"trader", "a;b", "a;b", "cannot contain spaces", "edNew"},
           Case{"trader", "a=b", "a=b", "cannot contain spaces", "edNew"},
           Case{"trader", "s3cret", "s3cre7", "do not match", "edRepeat"},
           Case{"trader", "", "", "Enter a password in “New\u00A0password”", "edNew"},
       }) {
    TdlgChangePwd* dialog = Enter(old, fresh, repeated);
    Modals.Answer(mrClose);
    Click(dialog, "Ok");
    EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr(message)) << fresh;
    EXPECT_EQ(TextOf(dialog, "edNew"), fresh);
    EXPECT_TRUE(Child<QWidget>(dialog, box)->hasFocus()) << fresh;
    Press(dialog, "Escape");
    Settle();
  }
  EXPECT_THAT(Session.Simulator.Transactions("CHANGE_PASSWORD"), IsEmpty());
}

TEST_F(ChangePassword, ChangesThePasswordInTheEngine) {
  Send(Enter("trader", "s3cr%t", "s3cr%t"));

  ASSERT_THAT(Session.Simulator.Transactions("CHANGE_PASSWORD"), SizeIs(1));
  EXPECT_EQ(Password("TRADER"), "s3cr%t");
}

/// A password cut to the first characters that its box takes would be set without a word, and the user would not know
/// his own password.
TEST_F(ChangePassword, KeepsAPastedPasswordLongerThanItsBoxTakesInRedAndSendsNothing) {
  struct Case {
    const char *box, *language;
    bool limited;
    int length;
    const char* note;
  };
  for (const auto& [box, language, limited, length, note] : {
           Case{"edOld", "English", false, 10, "Current password takes at most 10 characters"},
           Case{"edOld", "English", true, 8, "Current password takes at most 8 characters"},
           Case{"edNew", "English", false, 8, "New password takes at most 8 characters"},
           Case{"edRepeat", "Russian", false, 8, "Повторите пароль: не более 8 символов"},
       }) {
    const ScopedLanguage shown(language);
    Shell->Behaviour.Set(ibLimitPasswordLength, limited);
    auto* dialog = OpenDialog<TdlgChangePwd>();
    auto* edit = Child<QLineEdit>(dialog, box);
    const QString pasted = QString("s3cret1234567").left(length + 1);
    ClipboardCopy(pasted);
    Press(edit, "Ctrl+V");
    EXPECT_EQ(edit->text(), pasted) << box;
    EXPECT_FALSE(Child<QWidget>(dialog, "Ok")->isEnabled()) << box;

    Press(edit, "Return");
    EXPECT_TRUE(WaitForNote(edit)) << box;
    EXPECT_EQ(ShownNote(edit), QString::fromUtf8(note));
    Picture(dialog, QString("change-password-%1-%2-refused").arg(language, box));

    // Typed, it stops at the limit, with the same note.
    Press(edit, "End, Backspace");
    EXPECT_TRUE(Child<QWidget>(dialog, "Ok")->isEnabled()) << box;
    Type(edit, "X");
    EXPECT_EQ(edit->text(), pasted.left(length)) << box;
    Press(dialog, "Escape");
    Settle();
  }
  EXPECT_THAT(Session.Simulator.Transactions("CHANGE_PASSWORD"), IsEmpty());
}

TEST(PasswordChars, AllowVisibleCharactersOnly) {
  for (const QString password : {"", "Abc123!#", "пароль", "ünïcødé"})
    EXPECT_TRUE(CheckPasswordValidChars(nullptr, password));
}

struct AdministratorSetsPassword : TransactionTest {
  AdministratorSetsPassword() : TransactionTest({.user = simulator::kFirmAdmin}) {}
};

TEST_F(AdministratorSetsPassword, ForAUserChosenFromTheList) {
  auto* dialog = OpenDialog<TdlgUserPwd>();
  ASSERT_TRUE(WaitFor([&] { return Child<TVynLookupCombo>(dialog, "lcUser")->ListSource()->Records().Count() > 0; }));
  EXPECT_FALSE(Child<QWidget>(dialog, "Ok")->isEnabled());

  Type(Child<QWidget>(dialog, "lcUser"), "Practice manager");
  Fill(dialog, "edPwd", "m4nager");
  Click(dialog, "cbForcePwdChange");
  Send(dialog);

  const auto sent = Session.Simulator.Transactions("OPR_USER_PASSWORD");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_EQ(sent[0].params.at("USERID"), "MANAGER");
  EXPECT_EQ(sent[0].params.at("CHANGEPWDLOGON"), "Y");
  const auto manager = Session.Simulator.Select("USERS", {{"USERID", "MANAGER"}}).at(0);
  EXPECT_EQ(manager.at("PASSWORD"), "m4nager");
  EXPECT_EQ(manager.at("PASSWORDDAYS"), "0");
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(AdministratorSetsPassword, KeepsAPastedPasswordLongerThanTheGatewayTakesAndSetsNone) {
  const struct {
    const char* language;
    bool limited;
    const char *pasted, *note;
  } cases[] = {{"English", false, "m4nager1234", "Password takes at most 10 characters"},
               {"Russian", true, "m4nager12", "Пароль: не более 8 символов"}};
  for (const auto& [language, limited, pasted, note] : cases) {
    const ScopedLanguage shown(language);
    Shell->Behaviour.Set(ibLimitPasswordLength, limited);
    auto* dialog = OpenDialog<TdlgUserPwd>();
    ASSERT_TRUE(WaitFor([&] { return Child<TVynLookupCombo>(dialog, "lcUser")->ListSource()->Records().Count() > 0; }));
    Type(Child<QWidget>(dialog, "lcUser"), "Practice manager");
    auto* edit = Child<QLineEdit>(dialog, "edPwd");
    ClipboardCopy(pasted);
    Press(edit, "Ctrl+V");
    EXPECT_EQ(edit->text(), pasted);
    EXPECT_FALSE(Child<QWidget>(dialog, "Ok")->isEnabled()) << language;

    Press(edit, "Return");
    EXPECT_TRUE(WaitForNote(edit)) << language;
    EXPECT_EQ(ShownNote(edit), QString::fromUtf8(note));
    Picture(dialog, QString("set-password-%1-refused").arg(language));
    Press(dialog, "Escape");
    Settle();
  }
  EXPECT_THAT(Session.Simulator.Transactions("OPR_USER_PASSWORD"), IsEmpty());
}

TEST_F(AdministratorSetsPassword, RefusesAnEmptyOrBadPasswordNamingWhatIsWrongAndLeavesTheFocusInIt) {
  for (const auto& [password, message] :
       {std::pair{"", "Enter a password in “Password”"}, std::pair{"a;b", "cannot contain spaces"}}) {
    auto* dialog = OpenDialog<TdlgUserPwd>();
    ASSERT_TRUE(WaitFor([&] { return Child<TVynLookupCombo>(dialog, "lcUser")->ListSource()->Records().Count() > 0; }));
    Type(Child<QWidget>(dialog, "lcUser"), "Practice manager");
    Fill(dialog, "edPwd", password);
    Modals.Answer(mrClose);

    Click(dialog, "Ok");

    EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr(message));
    EXPECT_TRUE(Child<QWidget>(dialog, "edPwd")->hasFocus()) << password;
    Press(dialog, "Escape");
    Settle();
  }
  EXPECT_THAT(Session.Simulator.Transactions("OPR_USER_PASSWORD"), IsEmpty());
}

}  // namespace
}  // namespace test
