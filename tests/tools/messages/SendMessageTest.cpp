#include <QPlainTextEdit>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "tools/messages/SendMessageDialog.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

TEST(MessageSplit, NumbersThePartsOfATextTooLongForOneMessage) {
  struct Case {
    int length;
    std::vector<int> parts;
  };
  for (const auto& [length, parts] : {Case{256, {256}}, Case{257, {256, 15}}, Case{499, {256, 256, 8}}}) {
    const QStringList split = TdlgSendMessage::SplitMessage(QString(length, u'x'), 256);
    std::vector<int> lengths;
    for (const QString& part : split) lengths.push_back(static_cast<int>(part.length()));
    EXPECT_EQ(lengths, parts) << length;
  }
  const QStringList three = TdlgSendMessage::SplitMessage(QString(499, u'x'), 256);
  EXPECT_TRUE(three[0].startsWith("[01/03]xx"));
  EXPECT_EQ(three[2], "[03/03]x");
}

TEST(MessageSplit, KeepsABlankAtTheEndOfAPartWithANoBreakSpace) {
  const QString text = QString(248, u'a') + ' ' + QString(248, u'b') + ' ';
  const QStringList parts = TdlgSendMessage::SplitMessage(text, 256);
  ASSERT_THAT(parts, SizeIs(2));
  EXPECT_TRUE(parts[0].endsWith(QChar(0x00A0)));
  EXPECT_TRUE(parts[1].endsWith(u' '));
}

struct SendMessage : TransactionTest {
  using TransactionTest::TransactionTest;

  TdlgSendMessage* OpenTo(const char* radio, const QString& recipient, const QString& text) {
    auto* dialog = OpenDialog<TdlgSendMessage>();
    Click(dialog, radio);
    if (!recipient.isEmpty()) Type(Child<QWidget>(dialog, "lcTo"), recipient);
    Type(Child<QWidget>(dialog, "edMessage"), text);
    return dialog;
  }
  auto Received(const std::string& user) { return Session.Simulator.Select("BCMESSAGES", {{"TOUSER", user}}); }
};

TEST_F(SendMessage, ReachesTheUserItIsAddressedTo) {
  // Blanks typed around the recipient are none of its name.
  TdlgSendMessage* dialog = OpenTo("User", " RIVAL ", "Lunch at one?");
  Click(dialog, "Urgency");
  Send(dialog);

  const auto messages = Received("RIVAL");
  ASSERT_THAT(messages, SizeIs(1));
  EXPECT_EQ(messages[0].at("MSGTEXT"), "Lunch at one?");
  EXPECT_EQ(messages[0].at("FROMUSER"), "TRADER");
  EXPECT_EQ(messages[0].at("URGENCY"), "U");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(TextOf(dialog, "edMessage"), "Lunch at one?");
}

TEST_F(SendMessage, NeedsARecipientAndAText) {
  TdlgSendMessage* dialog = OpenTo("Firm", "", "Hello");
  EXPECT_FALSE(Child<QWidget>(dialog, "Ok")->isEnabled());
  Type(Child<QWidget>(dialog, "lcTo"), "HRBR00200000");
  EXPECT_TRUE(Child<QWidget>(dialog, "Ok")->isEnabled());
  Fill(dialog, "edMessage", "");
  EXPECT_FALSE(Child<QWidget>(dialog, "Ok")->isEnabled());
}

/// An operator of the exchange, who may write long texts and to groups of firms.
struct OperatorSendsMessage : SendMessage {
  OperatorSendsMessage() : SendMessage({.user = simulator::kOperator}) {
    AccessManager().SetupUserRole(0x801200, 0x8, {});
    Shell->Behaviour.Set(ibAllowLongBCMessages, true);
  }
  ~OperatorSendsMessage() override { AccessManager().SetupUserRole(0x1, 0x1, {}); }
};

TEST_F(OperatorSendsMessage, SendsALongTextInPartsOnceTheUserAgrees) {
  Settings().Profile().ConfirmLongMessages = true;
  const QString text = QString(250, u'a') + QString(10, u'b');
  TdlgSendMessage* dialog = OpenTo("User", "RIVAL", text);
  ASSERT_EQ(dialog->MessageSplitThreshold(), 256);

  Modals.Answer(mrNo);
  Click(dialog, "Ok");
  EXPECT_THAT(Session.Simulator.Transactions("MESSAGE_SEND"), IsEmpty());

  Modals.Answer(mrYes);
  Modals.Drive([](TForm&) {});
  Modals.Answer(mrClose);
  Click(dialog, "Ok");
  ASSERT_TRUE(WaitFor([&] { return Received("RIVAL").size() == 2; }));
  const auto messages = Received("RIVAL");
  EXPECT_EQ(messages[0].at("MSGTEXT"), "[01/02]" + std::string(249, 'a'));
  EXPECT_EQ(messages[1].at("MSGTEXT"), "[02/02]a" + std::string(10, 'b'));
}

TEST_F(OperatorSendsMessage, GivesEachCheckedFirmAllPartsInTurnAfterOneQuestion) {
  Settings().Profile().ConfirmLongMessages = false;
  Settings().Profile().ConfirmTransactions = true;
  TdlgSendMessage* dialog = OpenTo("GroupOfFirms", "", QString(260, u'z'));
  auto* firms = Child<TVynGrid>(dialog, "FirmList");
  ASSERT_TRUE(WaitFor([&] { return firms->RowCount() >= 3; }));
  Fill(dialog, "FirmFilter", "Harbour");
  ASSERT_EQ(firms->RowCount(), 1);
  firms->SetChecked(0, true);
  Fill(dialog, "FirmFilter", "Larch");
  ASSERT_EQ(firms->RowCount(), 2);
  firms->SetChecked(1, true);
  Settle();
  EXPECT_EQ(TextOf(dialog, "lbSelFirmCount"), "2");
  EXPECT_EQ(TextOf(dialog, "GroupOfFirms"), "Group of Firms (2)");

  Modals.Answer(mrYes);
  Modals.Drive([](TForm&) {});
  Modals.Answer(mrClose);
  Click(dialog, "Ok");
  ASSERT_TRUE(WaitFor([&] { return Session.Simulator.Transactions("MESSAGE_SEND").size() == 4; }));
  EXPECT_THAT(Modals.Texts().value(0).toStdString(), testing::HasSubstr("send message to 2 firms"));
  std::vector<std::string> sent;
  for (const auto& message : Session.Simulator.Transactions("MESSAGE_SEND")) {
    sent.push_back(message.params.at("FIRMIDTO") + " " + message.params.at("MESSAGE").substr(0, 7));
  }
  EXPECT_THAT(sent, ElementsAre("HRBR00200000 [01/02]", "HRBR00200000 [02/02]", "LRCH00300000 [01/02]",
                                "LRCH00300000 [02/02]"));
}

TEST_F(SendMessage, PresetsNoRecipientInAReplyToOneself) {
  auto* own = OpenDialog<TdlgSendMessage>({{"TOUSER", "TRADER"}, {"MESSAGE", "> old"}});
  EXPECT_TRUE(Child<QRadioButton>(own, "Firm")->isChecked());
  EXPECT_EQ(TextOf(own, "lcTo"), "");
  EXPECT_EQ(TextOf(own, "edMessage"), "> old");
  Press(own, "Escape");

  auto* other = OpenDialog<TdlgSendMessage>({{"TOUSER", "RIVAL"}});
  EXPECT_TRUE(Child<QRadioButton>(other, "User")->isChecked());
  EXPECT_EQ(VarToStr(Child<TVynLookupCombo>(other, "lcTo")->Value()), "RIVAL");
}

}  // namespace
}  // namespace test
