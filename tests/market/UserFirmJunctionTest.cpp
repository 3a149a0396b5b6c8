#include <QCheckBox>
#include <QPushButton>

#include <gmock/gmock.h>

#include "market/members/UserFirmJunction.h"
#include "platform/Exceptions.h"
#include "store/model/VynStore.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/toolkit/support/Input.h"
#include "tests/ui/toolkit/support/ModalDialogs.h"

namespace salvent {
namespace {

using namespace testing;

constexpr std::int64_t Member = 0x200001;
constexpr std::int64_t Clearing = 0x2200001;
constexpr std::int64_t Plain = 0x1;

/// Three member firms, a central counterparty and a firm of another exchange, with users of several kinds.
struct UserFirmJunction : Test {
  void SetUp() override {
    junction.SetUserMask(0x200000);
    junction.PreferredUserTypes().Add(0x200000, mmAllBitsSet);
    junction.PreferredUserTypes().Add(0x2000000, mmNoneBitSet);
    junction.SetStore(&store);
  }

  std::vector<Variant> Offered(TVynView* view) const { return ValuesOf(view, "FIRMID"); }

  TVynStore store{"S"};
  TestTable firms{store,
                  "FIRMS",
                  "FIRMID key char 12, FIRMNAME char 30, TYPE int, EXCHANGE char 4",
                  {{"NRTH", "Northwick", 1, "MAIN"},
                   {"HRBR", "Harbour", 1, "MAIN"},
                   {"LRCH", "Larchfield", 1, "MAIN"},
                   {"KLZ", "Clearing", 0x4000, "MAIN"},
                   {"ELSE", "Elsewhere", 1, "OTHR"}}};
  TestTable users{store,
                  "USERS",
                  "USERID key char 12, USERNAME char 30, FIRMID char 12, STATUS char 1, USERTYPE int",
                  {{"N9", "Nine", "NRTH", "A", Member},
                   {"N10", "Ten", "NRTH", "A", Member},
                   {"NCLR", "Clearer", "NRTH", "A", Clearing},
                   {"NOLD", "Old", "NRTH", "B", Member},
                   {"H2", "Harbour two", "HRBR", "B", Member},
                   {"H1", "Harbour one", "HRBR", "B", Member},
                   {"LPLAIN", "Plain", "LRCH", "A", Plain},
                   {"GHOST", "Ghost", "GONE", "A", Member},
                   {"E1", "Else", "ELSE", "A", Member}}};
  TUserFirmJunction junction;
};

TEST_F(UserFirmJunction, PrefersAnActiveUserOfAPreferredTypeThenTheSmallestId) {
  // N10 sorts before N9 by code unit; the clearing user and the inactive one lose to both.
  EXPECT_EQ(junction.UserOfFirm("NRTH"), "N10");
  EXPECT_EQ(junction.UserOfFirm("NRTH", true), "Ten");
  // Only inactive users: the smallest id is still the firm's user.
  EXPECT_EQ(junction.UserOfFirm("HRBR"), "H1");
  EXPECT_EQ(junction.UserOfFirm("LRCH"), "") << "its user is of no accepted type";
}

TEST_F(UserFirmJunction, ValidatesAUserAgainstItsFirm) {
  EXPECT_EQ(junction.GetValidUser("N9"), "N9");
  EXPECT_EQ(junction.GetValidUser("NOLD"), "N10") << "an inactive user gives way to the preferred one";
  EXPECT_EQ(junction.GetValidUser("H2"), "H1");
  EXPECT_EQ(junction.GetValidUser("LPLAIN"), "");
}

TEST_F(UserFirmJunction, NamesTheFirmOfAUser) {
  EXPECT_EQ(junction.FirmOfUser("N9"), "NRTH");
  EXPECT_EQ(junction.FirmOfUser("N9", true), "Northwick");
  EXPECT_EQ(junction.FirmOfUser("GHOST", true), "GONE") << "a firm missing from FIRMS keeps its id";
  EXPECT_EQ(junction.FirmOfUser("NOBODY"), "");
}

TEST_F(UserFirmJunction, OffersTheFirmsWithAUserOfTheExchange) {
  TVynViewPtr view = junction.SelectFirms("FIRMID");
  EXPECT_THAT(Offered(view.get()), ElementsAre("ELSE", "HRBR", "NRTH"));

  junction.SetExchange("MAIN");
  EXPECT_THAT(Offered(view.get()), ElementsAre("HRBR", "NRTH"));

  users.Set("LPLAIN", "USERTYPE", Member);
  EXPECT_THAT(Offered(view.get()), ElementsAre("HRBR", "LRCH", "NRTH")) << "the firms follow the users";
  junction.RemoveFirms(view);
  EXPECT_FALSE(view);
}

TEST_F(UserFirmJunction, NarrowsAUserListToTheActiveUsersOfOneFirm) {
  TVynViewPtr view = junction.SelectUsers("NRTH", "USERID");
  EXPECT_THAT(ValuesOf(view.get(), "USERID"), ElementsAre("N10", "N9", "NCLR"));

  junction.UpdateUsers(view.get(), "");
  EXPECT_THAT(ValuesOf(view.get(), "USERID"), ElementsAre("E1", "GHOST", "N10", "N9", "NCLR"));
  junction.RemoveUsers(view);
}

TEST_F(UserFirmJunction, AsksBeforeActingForAUserWhoIsNotTheFirmsOwn) {
  test::ModalDialogs modals;
  EXPECT_NO_THROW(junction.CheckUser("N10")) << "the firm's own user needs no question";

  modals.Answer(mrClose);
  EXPECT_THROW(junction.CheckUser("LPLAIN"), EAbort) << "its firm has no user to act for";
  EXPECT_THAT(modals.LastText().toStdString(), HasSubstr("introduced by a firm LRCH with no special user"));

  modals.Answer(mrAbort);
  EXPECT_THROW(junction.CheckUser("NOLD"), EAbort);
  EXPECT_THAT(modals.LastText().toStdString(), HasSubstr("user NOLD different from special firm user N10"));

  modals.Drive([](TForm& question) {
    test::Click(question.findChild<QCheckBox*>());
    for (QPushButton* button : question.findChildren<QPushButton*>()) {
      if (button->text().remove(u'&') == "Yes") return test::Click(button);
    }
  });
  EXPECT_NO_THROW(junction.CheckUser("NOLD"));
  EXPECT_TRUE(junction.DontAskUserMismatch);
  const std::size_t asked = modals.Shown().size();
  EXPECT_NO_THROW(junction.CheckUser("NOLD")) << "not asked again";
  EXPECT_EQ(modals.Shown().size(), asked);
}

TEST_F(UserFirmJunction, AnswersNothingWithoutAStore) {
  junction.SetStore(nullptr);
  EXPECT_EQ(junction.UserOfFirm("NRTH"), "");
  EXPECT_EQ(junction.FirmOfUser("N9"), "");
  EXPECT_FALSE(junction.SelectFirms({}));
}

}  // namespace
}  // namespace salvent
