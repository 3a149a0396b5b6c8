#include <gmock/gmock.h>

#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/shell/passwords/ChangePwdDialog.h"
#include "ui/shell/passwords/UserPwdDialog.h"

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

TEST_F(ChangePassword, RefusesANewPasswordThatIsOldBadOrNotRepeated) {
  struct Case {
    const char *old, *fresh, *repeated, *message;
  };
  for (const auto& [old, fresh, repeated, message] : {
           Case{"trader", "trader", "other", "cannot repeat your previous one"},
           Case{"trader", "new pw", "new pw", "cannot contain spaces"},
           Case{"trader", "a;b", "a;b", "cannot contain spaces"},
           Case{"trader", "a=b", "a=b", "cannot contain spaces"},
           Case{"trader", "s3cret", "s3cre7", "do not match"},
           Case{"trader", "", "", "Enter a password in “New\u00A0password”"},
       }) {
    TdlgChangePwd* dialog = Enter(old, fresh, repeated);
    Modals.Answer(mrClose);
    Click(dialog, "Ok");
    EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr(message)) << fresh;
    EXPECT_EQ(TextOf(dialog, "edNew"), fresh);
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

TEST_F(ChangePassword, LimitsTheFieldsToTheEngine) {
  TdlgChangePwd* dialog = Enter("0123456789abc", "0123456789", "x");
  EXPECT_EQ(TextOf(dialog, "edOld"), "0123456789");
  EXPECT_EQ(TextOf(dialog, "edNew"), "01234567");
}

TEST_F(ChangePassword, SaysSoWhenAKeyOfTheNewPasswordIsLostToItsLength) {
  auto* dialog = OpenDialog<TdlgChangePwd>();
  const QWidget* hint = Child(dialog, "LengthHint");
  Type(Child(dialog, "edNew"), "01234567");
  EXPECT_FALSE(hint->isVisible());

  Type(Child(dialog, "edNew"), "89");

  EXPECT_EQ(TextOf(dialog, "edNew"), "01234567");
  EXPECT_TRUE(hint->isVisible());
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

TEST_F(AdministratorSetsPassword, RefusesAnEmptyPasswordNamingItsField) {
  auto* dialog = OpenDialog<TdlgUserPwd>();
  ASSERT_TRUE(WaitFor([&] { return Child<TVynLookupCombo>(dialog, "lcUser")->ListSource()->Records().Count() > 0; }));
  Type(Child<QWidget>(dialog, "lcUser"), "Practice manager");
  Modals.Answer(mrClose);

  Click(dialog, "Ok");

  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Enter a password in “Password”"));
  EXPECT_TRUE(Child<QWidget>(dialog, "edPwd")->hasFocus());
  EXPECT_THAT(Session.Simulator.Transactions("OPR_USER_PASSWORD"), IsEmpty());
}

}  // namespace
}  // namespace test
