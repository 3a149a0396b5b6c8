#include <QFile>
#include <QPushButton>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynTable.h"
#include "tests/support/Sandbox.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "tools/messages/SendMessageDialog.h"
#include "tools/messages/SendMessagePacketFrame.h"
#include "ui/transactions/packets/OrderPacket.h"
#include "ui/transactions/packets/OrderPacketDialog.h"

namespace test {
namespace {

using namespace salvent;
using simulator::Fault;
using simulator::Request;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

/// The packet editor with the page of messages, whose rows go to RIVAL unless they say otherwise.
struct MessagePacket : TransactionTest {
  MessagePacket() {
    TOrderPacketSettings& settings = Settings().Profile().OrderPacketSettings;
    settings.AskConfirmation = false;
    settings.DeleteExecuted = false;
    settings.ShowSuccess = false;
  }

  /// Opens the editor, lets the user work in it, and closes it.
  void Edit(const std::function<void(TForm& editor)>& user) {
    TOrderPacketManager packets(Session.Store, Session.Manager());
    packets.Add(100, {.caption = "Messages",
                      .transName = TdlgSendMessage::Transaction(),
                      .tableName = TdlgSendMessage::PacketTable(),
                      .dialogClass = &ClassOf<TdlgSendMessage>(),
                      .columns = TdlgSendMessage::FieldList(),
                      .frame = &TfrmBaseOrderPacket::Make<TfrmSendMessagePacket>});
    Modals.Drive([user](TForm& editor) {
      user(editor);
      Press(&editor, "Escape");
    });
    TdlgOrderPacket::ShowPackets(DialogArgs(), packets);
  }

  QString File(const QByteArray& content) {
    const QString path = QString::fromStdString((NewFolder() / "packet.txt").string());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }

  TVynTable& Rows() const { return *Session.Store.Tables().GetTable("SYS_PKT_MESSAGE_SEND"); }
  std::vector<std::string> Statuses() const {
    std::vector<std::string> statuses;
    for (const TVynRecord* row : Rows().Records()) statuses.push_back(row->AsString("SYS_ENTRYSTATUS").toStdString());
    return statuses;
  }
  auto Sent() { return Session.Simulator.Transactions("MESSAGE_SEND"); }
};

TEST_F(MessagePacket, IsLoadedRunPausedAndResumed) {
  const QString path = File("USERIDTO\tMESSAGE\nRIVAL\tfirst\nRIVAL\tsecond\nTRUSTEE\tthird\n");
  Session.Simulator.Trading().Inject(Fault::Stall().On(Request::Transaction).After(1));

  Edit([&](TForm& editor) {
    Modals.ChooseFile(path, 2);
    Modals.Drive([](TForm& summary) { Press(&summary, "Escape"); });
    Click(&editor, "Load");
    ASSERT_EQ(Rows().Records().Count(), 3);
    EXPECT_TRUE(Child<QPushButton>(&editor, "ExecuteAll")->isEnabled());

    Modals.Drive([&](TForm& run) {
      EXPECT_THAT(TextOf(&run, "Status").toStdString(), HasSubstr("3 transactions"));
      Click(&run, "StartStop");
      ASSERT_TRUE(WaitFor([&] { return TextOf(&run, "SuccessNum") == "1"; }));
      Click(&run, "StartStop");
      Session.Simulator.Trading().Resume();
      ASSERT_TRUE(WaitFor([&] { return TextOf(&run, "StartStop") == "Continue"; }));
      EXPECT_THAT(Sent(), SizeIs(2));
      EXPECT_THAT(Statuses(), ElementsAre("Y", "Y", ""));

      Click(&run, "StartStop");
      ASSERT_TRUE(WaitFor([&] { return TextOf(&run, "Status") == "Packet entered."; }));
      EXPECT_EQ(TextOf(&run, "SuccessNum"), "3");
      Click(&run, "Close");
    });
    Click(&editor, "ExecuteAll");
  });

  ASSERT_THAT(Sent(), SizeIs(3));
  EXPECT_EQ(Sent()[2].params.at("USERIDTO"), "TRUSTEE");
  EXPECT_EQ(Sent()[2].params.at("MESSAGE"), "third");
  EXPECT_THAT(Statuses(), ElementsAre("Y", "Y", "Y"));
  EXPECT_EQ(Rows().Records()[0]->AsString("TOALL"), "N");
}

TEST_F(MessagePacket, GetsItsRowsFromTheMessageDialog) {
  Edit([&](TForm& editor) {
    Modals.Drive([](TForm& dialog) {
      EXPECT_EQ(TextOf(&dialog, "Ok"), "To packet");
      Click(&dialog, "User");
      Type(Child<QWidget>(&dialog, "lcTo"), "RIVAL");
      Type(Child<QWidget>(&dialog, "edMessage"), "Hello");
      Click(&dialog, "Ok");
    });
    Click(&editor, "Add");
    Modals.Drive([](TForm& dialog) {
      EXPECT_TRUE(Child<QRadioButton>(&dialog, "User")->isChecked());
      EXPECT_EQ(TextOf(&dialog, "edMessage"), "Hello");
      Click(&dialog, "Firm");
      Type(Child<QWidget>(&dialog, "lcTo"), "LRCH00300000");
      Click(&dialog, "Ok");
    });
    Press(Child<QWidget>(&editor, "Grid"), "Ctrl+A");
    Click(&editor, "Edit");
  });

  ASSERT_EQ(Rows().Records().Count(), 1);
  const TVynRecord* row = Rows().Records()[0];
  EXPECT_EQ(row->AsString("FIRMIDTO"), "LRCH00300000");
  EXPECT_TRUE(row->GetIsNullN("USERIDTO"));
  EXPECT_EQ(row->AsString("MESSAGE"), "Hello");
  EXPECT_EQ(row->AsString("TOALL"), "N");
  EXPECT_THAT(Sent(), SizeIs(0));
}

}  // namespace
}  // namespace test
