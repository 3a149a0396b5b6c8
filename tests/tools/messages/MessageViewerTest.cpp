#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "tools/viewers/MessageViewer.h"

namespace test {
namespace {

using namespace salvent;

TEST(MessageSlice, ReadsThePartHeaderOnlyWhenItIsWellFormed) {
  struct Case {
    const char* text;
    int index;
    int count;
    const char* rest;
  };
  for (const auto& [text, index, count, rest] : {
           Case{"[01/03]Hello", 0, 3, "Hello"},
           Case{"[2/3]x", 1, 3, "x"},
           Case{"[01/01]alone", 0, 1, "alone"},
           Case{"[00/03]x", 0, 1, "[00/03]x"},
           Case{"[04/03]x", 0, 1, "[04/03]x"},
           Case{"[01/100]x", 0, 1, "[01/100]x"},
           Case{"[/03]x", 0, 1, "[/03]x"},
           Case{"[1/2/3]x", 0, 1, "[1/2/3]x"},
           Case{" [01/02]x", 0, 1, " [01/02]x"},
           Case{"[1]xxxx", 0, 1, "[1]xxxx"},
           Case{"plain", 0, 1, "plain"},
       }) {
    const TMessageSlice slice{QString(text)};
    EXPECT_EQ(slice.Index, index) << text;
    EXPECT_EQ(slice.Count, count) << text;
    EXPECT_EQ(slice.Text, rest) << text;
  }
}

/// The trader's messages, with texts that a rival sends in parts.
struct MessageViewer : TransactionTest {
  MessageViewer() { Settings().Profile().ModalDialogs = false; }
  ~MessageViewer() override {
    if (TdlgViewMessage* viewer = TdlgViewMessage::Existing()) delete viewer;
  }

  void FromRival(const std::string& text, const std::string& urgency = "O") {
    Session.Simulator.Execute("RIVAL", "MESSAGE_SEND",
                              {{"USERIDTO", "TRADER"}, {"MESSAGE", text}, {"URGENCY", urgency}});
  }
  /// Loads the messages sent so far.
  void Receive(int count) {
    Messages = &Session.Open("BCMESSAGES");
    First = Messages->GetDefaultView()->Records().Count() - count;
    ASSERT_GE(First, 0);
  }
  /// The caption of the viewer on the new message at `index`.
  QString At(int index) const {
    return QString("Message - %1/%2").arg(First + index + 1).arg(Messages->GetDefaultView()->Records().Count());
  }
  TVynRecord* Row(int index) { return Messages->GetDefaultView()->Records()[First + index]; }
  TdlgViewMessage* Show(int index) {
    TdlgViewMessage* viewer = TdlgViewMessage::Instance();
    viewer->Display(Row(index), true);
    Settle();
    return viewer;
  }

  TVynTable* Messages = nullptr;
  int First = 0;
};

TEST_F(MessageViewer, JoinsTheFoundPartsAndStepsFromMessageToMessage) {
  FromRival("[01/03]Lunch");
  FromRival("[02/03]-at-");
  FromRival("[03/03]one?", "U");
  FromRival("Or two.");
  Receive(4);

  TdlgViewMessage* viewer = Show(2);
  EXPECT_EQ(TextOf(viewer, "Memo"), "Lunch-at-one?");
  EXPECT_EQ(TextOf(viewer, "laSender"), "RIVAL");
  EXPECT_TRUE(Child<QLabel>(viewer, "Urgency")->isVisible());
  EXPECT_TRUE(Child<QPushButton>(viewer, "Reply")->isEnabled());
  EXPECT_EQ(TextOf(viewer, "Time"), "Received:");
  EXPECT_EQ(viewer->Caption(), At(2));

  Click(viewer, "Back");
  EXPECT_EQ(viewer->Caption(), At(0));
  Click(viewer, "Next");
  EXPECT_EQ(viewer->Caption(), At(3));
  EXPECT_EQ(TextOf(viewer, "Memo"), "Or two.");
  EXPECT_FALSE(Child<QPushButton>(viewer, "Next")->isEnabled());
}

TEST_F(MessageViewer, SaysInRussianWhenAMessageCameInAndWhenTheTradersOwnWentOut) {
  const ScopedLanguage russian("Russian");
  FromRival("Lunch?");
  Session.Simulator.Execute("TRADER", "MESSAGE_SEND", {{"USERIDTO", "RIVAL"}, {"MESSAGE", "Yes."}, {"URGENCY", "O"}});
  Receive(2);
  EXPECT_EQ(TextOf(Show(0), "Time").toStdString(), "Получено:");
  EXPECT_EQ(TextOf(Show(1), "Time").toStdString(), "Отправлено:");
}

TEST_F(MessageViewer, JoinsNoPartBeyondAMissingOne) {
  FromRival("[01/03]first");
  FromRival("[03/03]third");
  Receive(2);
  EXPECT_EQ(TextOf(Show(0), "Memo"), "first");
  EXPECT_EQ(TextOf(Show(1), "Memo"), "third");
}

TEST_F(MessageViewer, MarksAllPartsReadOnlyOnceTheUserWorksWithIt) {
  FromRival("[01/02]a");
  FromRival("[02/02]b");
  Receive(2);
  for (int i : {0, 1}) Row(i)->SetRowFlags(Row(i)->RowFlags() + rfHighlight);

  TdlgViewMessage* viewer = TdlgViewMessage::Instance();
  viewer->Display(Row(0), false);
  Settle();
  const auto* unmark = Child<QTimer>(viewer, "UnmarkTimer");
  ASSERT_TRUE(WaitFor([&] { return !unmark->isActive(); }));
  EXPECT_TRUE(Row(1)->RowFlags().Has(rfHighlight));

  viewer->GoInteractive();
  EXPECT_FALSE(Row(0)->RowFlags().Has(rfHighlight));
  EXPECT_FALSE(Row(1)->RowFlags().Has(rfHighlight));
}

TEST_F(MessageViewer, DropsAMessageThatLeavesTheTable) {
  FromRival("gone soon");
  FromRival("stays");
  Receive(2);
  TdlgViewMessage* viewer = Show(1);
  Messages->Clear();
  Settle();
  EXPECT_EQ(viewer->CurrentRow(), nullptr);
  EXPECT_EQ(viewer->Caption(), "Message");
  EXPECT_EQ(TextOf(viewer, "Memo"), "");
  EXPECT_FALSE(Child<QPushButton>(viewer, "Next")->isEnabled());
}

}  // namespace
}  // namespace test
