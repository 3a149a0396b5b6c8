#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "engine/UlmarManager.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "tools/viewers/MessageViewer.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using DataHandlers = ShellTest;

TEST_F(DataHandlers, MarkWhoAMessageIsFromAndWhetherItWentToAll) {
  Simulator.Put("BCMESSAGES",
                {{"MSGNO", "2"}, {"URGENCY", "O"}, {"FROMUSER", "TRADER"}, {"TOUSER", "RIVAL"}, {"MSGTEXT", "Mine"}});
  LogOn();
  TVynTable& messages = *Main->MainStore().Tables().GetTable("BCMESSAGES");
  Main->UlmarManager().LoadTable("BCMESSAGES");
  ASSERT_TRUE(WaitFor([&] { return messages.Records().Count() == 2; }));

  const TVynRecord& welcome = *messages.Records().Find({Variant(1)});
  EXPECT_EQ(welcome.AsString("SENTRECV"), "R");
  EXPECT_EQ(welcome.AsString("TOALL"), "Y");
  EXPECT_TRUE(welcome.RowFlags().Has(rfHighlight));
  const TVynRecord& mine = *messages.Records().Find({Variant(2)});
  EXPECT_EQ(mine.AsString("SENTRECV"), "S");
  EXPECT_EQ(mine.AsString("TOALL"), "N");
  EXPECT_FALSE(mine.RowFlags().Has(rfHighlight));
}

TEST_F(DataHandlers, SumTheTurnoverOfEachBoardInRoubles) {
  Simulator.Put("SECURITIES", {{"SECBOARD", "DVNQ"}, {"SECCODE", "USD000UTSTOM"}, {"VALTODAY", "1000"}});
  LogOn();
  TVynTable& securities = *Main->MainStore().Tables().GetTable("SECURITIES");
  const TVynTable& boards = *Main->MainStore().Tables().GetTable("BOARDS");
  Main->UlmarManager().LoadTable("SECURITIES");
  ASSERT_TRUE(WaitFor([&] { return securities.Records().Count() > 0; }));

  double expected = 0;
  for (const TVynRecord* row : securities.Records()) {
    if (row->AsString("SECBOARD") == "DVNQ" && !row->GetIsNullN("VALTODAY"))
      expected += row->GetDataN("VALTODAY").ToDouble() * row->GetDataN("CROSSRATE").ToDouble();
  }
  EXPECT_GT(expected, 0);
  EXPECT_DOUBLE_EQ(boards.Records().Find({Variant("DVNQ")})->GetDataN("VALTODAY").ToDouble(), expected);
}

TEST_F(DataHandlers, PopAnUrgentMessageFromAnotherMemberUpInTheViewer) {
  LogOn();
  TVynTable& messages = *Main->MainStore().Tables().GetTable("BCMESSAGES");
  ASSERT_TRUE(WaitFor([&] { return messages.Records().Count() == 1; }));
  QString shown;
  Modals.Drive([&](TForm& viewer) {
    shown = Child<QPlainTextEdit>(&viewer, "Memo")->toPlainText();
    Press(&viewer, "Escape");
  });

  Simulator.Execute("RIVAL", "MESSAGE_SEND", {{"USERIDTO", "TRADER"}, {"MESSAGE", "Call me"}, {"URGENCY", "U"}});

  ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, "Call me");
}

}  // namespace
}  // namespace salvent
