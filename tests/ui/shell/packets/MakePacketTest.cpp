#include <QCheckBox>
#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

#include "foundation/broadcast/BroadcastBus.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/shell/packets/PacketCommands.h"
#include "ui/transactions/packets/BaseAcceptPacketDialog.h"
#include "ui/transactions/packets/OrderPacket.h"
#include "ui/transactions/packets/OrdersToPacketDialog.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A module that knows the transaction of every row, and takes the rows of the given ids for itself.
class FakeOrderTypes : public IBroadcastListener {
public:
  QStringList Types = {"ORDER"};
  QStringList Taken;

  void HandleBroadcast(TBroadcast& broadcast) override {
    if (auto* types = dynamic_cast<TEnumOrderTypesBroadcast*>(&broadcast)) types->List.append(Types);
    auto* action = dynamic_cast<TExecuteActionBroadcast*>(&broadcast);
    if (action && action->Row && action->Command == "SavePacket") {
      action->Handled = Taken.contains(action->Row->AsString("SECCODE"));
    }
  }
  QString ListenerInfo() const override { return "order types"; }
};

/// Rows marked in a table window, which are put into a packet. The securities stand in for orders: their status is
/// never one of an active order.
struct MakePacket : ShellTest {
  void SetUp() override {
    LogOn();
    Main->BroadcastManager().RegisterListener(Types);
    Action("Secs").Execute();
    ASSERT_TRUE(WaitFor([this] {
      Browser = Main->GetActiveBrowser();
      return Browser && Browser->GetGridView() && Browser->GetGridView()->Records().Count() >= 2;
    }));
  }
  void TearDown() override {
    Main->BroadcastManager().WithdrawListener(Types);
    ShellTest::TearDown();
  }

  IVynBrowser& Window() const { return *Browser; }
  /// Marks the first rows of the window.
  void Mark(int count) {
    Window().SetFocused({0, 0});
    for (int row = 0; row < count; ++row) Window().GetSelection()->Append(Window().GetGridView()->Records()[row]);
  }
  TPacketCommands& Packets() const { return Main->Module<TPacketCommands>(); }
  QString Code(int row) const { return Window().GetGridView()->Records()[row]->AsString("SECCODE"); }

  FakeOrderTypes Types;
  IVynBrowser* Browser = nullptr;
};

TEST_F(MakePacket, NeedsMarkedRows) {
  const qsizetype shown = Modals.Texts().size();
  Packets().MakeAPacket(false);
  Packets().MakeAPacket(true);
  EXPECT_EQ(Modals.Texts().size(), shown);
}

/// None, or more than one.
class RowKinds : public MakePacket, public WithParamInterface<QStringList> {};

TEST_P(RowKinds, AreRefused) {
  Types.Types = GetParam();
  Mark(2);
  Modals.Answer(mrClose);
  Packets().MakeAPacket(false);
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Can't create packet for selected orders"));
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Select compatible order"));
}

INSTANTIATE_TEST_SUITE_P(MakePacket, RowKinds, Values(QStringList{}, QStringList{"ORDER", "NEGDEAL"}));

TEST_F(MakePacket, AcceptsOnlyActiveOrders) {
  Mark(2);
  Modals.Answer(mrClose);
  Packets().MakeAPacket(true);
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("Choose only active orders"));
}

TEST_F(MakePacket, TellsOfAKindWithoutAnAcceptDialog) {
  Mark(2);
  Modals.Answer(mrClose);
  Packets().MakeAPacket(false);
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Can't create packet for selected orders"));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("Order packet for selected orders is not supported"));
}

TEST_F(MakePacket, AsksAboutRowsThatAModuleTakes) {
  Mark(2);
  Types.Taken = {Code(0)};
  Modals.Answer(mrCancel);
  Packets().MakeAPacket(false);
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Save not all selected orders?"));
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Can't save 1 order: unable to handle in batch mode."));
}

TEST_F(MakePacket, HasNothingToSaveWhenModulesTakeEveryRow) {
  Mark(2);
  Types.Taken = {Code(0), Code(1)};
  Modals.Answer(mrClose);
  Packets().MakeAPacket(false);
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("There are no orders that can be saved"));
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Can't save 2 orders"));
}

using AcceptPacket = ShellTest;

/// A trade has no state by which it could be accepted: the command says so, as for a kind without a packet.
TEST_F(AcceptPacket, RefusesTheRowsOfATableWithoutAState) {
  Simulator.Put("TRADES", {{"TRADENO", "501"},
                           {"BUYSELL", "B"},
                           {"SECBOARD", "DVNQ"},
                           {"SECCODE", "USDRUB_TOM"},
                           {"PRICE", "90.5"},
                           {"QUANTITY", "1"},
                           {"USERID", "TRADER"},
                           {"FIRMID", simulator::kTrader.firm}});
  LogOn();
  auto* trades = new TVynBrowseAction(Main.Get(), TContextInfo{.caption = "Trades"},
                                      TBrowseInfo{.table = "TRADES", .order = "TRADENO", .options = boMultiSelect});
  Main->Execute(trades->CreateContext());
  IVynBrowser* browser = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    browser = Main->GetActiveBrowser();
    return browser && browser->GetGridView() && browser->GetGridView()->Records().Count() == 1;
  }));
  browser->SetFocused({0, 0});
  browser->GetSelection()->Append(browser->GetGridView()->Records()[0]);

  Modals.Answer(mrClose);
  Main->Module<TPacketCommands>().MakeAPacket(true);

  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Can't create accept packet for selected orders"));
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Order packet for selected orders is not supported"));
}

/// Registers the orders' packet, whose own orders are stored through the dialog of store packets.
class OrdersPacketKind : public IBroadcastListener {
public:
  explicit OrdersPacketKind(QObject* owner)
      : Store(owner, {.params = {{"SECBOARD", "%SECBOARD"},
                                 {"SECCODE", "%SECCODE"},
                                 {"BUYSELL", "%BUYSELL"},
                                 {"PRICE", "%PRICE"},
                                 {"QUANTITY", "%QUANTITY"}}}) {}

  void HandleBroadcast(TBroadcast& broadcast) override {
    auto* packets = dynamic_cast<TGetOrderPacketsBroadcast*>(&broadcast);
    if (!packets) return;
    packets->Manager.Add(300, {.caption = "Orders",
                               .transName = "ORDER",
                               .tableName = "SYS_PKT_ORDER",
                               .acceptAction = &Store,
                               .storeAction = &Store,
                               .acceptClass = &ClassOf<TdlgBaseAcceptPacket>(),
                               .storeClass = &ClassOf<TdlgStoreOrdersToPacket>(),
                               .columns = "SECBOARD,SECCODE,BUYSELL,PRICE,QUANTITY,HIDDEN"});
  }
  QString ListenerInfo() const override { return "orders packet"; }

  TVynSimpleAction Store;
};

/// The trader's own orders in a table window: an iceberg of 10 lots that shows 10 of its 100 and has 60 left, and a
/// plain order of 5.
struct StoreOrders : ShellTest {
  void SetUp() override {
    Simulator.Put("ORDERS", Order("901", "10", "90", "60"));
    Simulator.Put("ORDERS", Order("902", "5", "0", "5"));
    LogOn();
    Kind = std::make_unique<OrdersPacketKind>(nullptr);
    Main->BroadcastManager().RegisterListener(Types);
    Main->BroadcastManager().RegisterListener(*Kind);
    Orders = new TVynBrowseAction(Main.Get(), TContextInfo{.caption = "Orders"},
                                  TBrowseInfo{.table = "ORDERS", .order = "ORDERNO", .options = boMultiSelect});
    Main->Execute(Orders->CreateContext());
    ASSERT_TRUE(WaitFor([this] {
      Browser = Main->GetActiveBrowser();
      return Browser && Browser->GetGridView() && Browser->GetGridView()->Records().Count() >= 2;
    }));
    TdlgStoreOrdersToPacket::UseBalance = true;
  }
  void TearDown() override {
    Main->BroadcastManager().WithdrawListener(*Kind);
    Main->BroadcastManager().WithdrawListener(Types);
    ShellTest::TearDown();
  }

  static simulator::TextRecord Order(const char* number, const char* quantity, const char* hidden,
                                     const char* balance) {
    return {{"ORDERNO", number},
            {"STATUS", "O"},
            {"SECBOARD", "DVNQ"},
            {"SECCODE", "USDRUB_TOM"},
            {"BUYSELL", "B"},
            {"PRICE", "90.5"},
            {"QUANTITY", quantity},
            {"HIDDEN", hidden},
            {"BALANCE", balance},
            {"USERID", "TRADER"},
            {"FIRMID", simulator::kTrader.firm}};
  }
  /// Marks the orders from the last to the first, which the packet must not follow.
  void MarkAll() {
    Browser->SetFocused({0, 0});
    const auto& records = Browser->GetGridView()->Records();
    for (int row = records.Count() - 1; row >= 0; --row) Browser->GetSelection()->Append(records[row]);
  }
  TVynTable& Packet() const { return *Main->MainStore().Tables().GetTable("SYS_PKT_ORDER"); }
  /// QUANTITY and HIDDEN of each packet row, in the order of the rows.
  std::vector<std::pair<int, int>> Quantities() const {
    std::vector<std::pair<int, int>> rows;
    for (int index = 0; index < Packet().Records().Count(); ++index) {
      const TVynRecord* row = Packet().Records()[index];
      rows.emplace_back(row->AsInteger("QUANTITY"), row->AsInteger("HIDDEN"));
    }
    return rows;
  }
  void Store(std::function<void(TForm&)> user) {
    MarkAll();
    Modals.Drive(std::move(user));
    Main->Module<TPacketCommands>().MakeAPacket(false);
  }

  FakeOrderTypes Types;
  std::unique_ptr<OrdersPacketKind> Kind;
  TVynBrowseAction* Orders = nullptr;
  IVynBrowser* Browser = nullptr;
};

TEST_F(StoreOrders, CopyWhatRemainsOfTheOrdersIntoThePacket) {
  Store([this](TForm& dialog) {
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "cbUseBalance")->isChecked());
    Modals.Answer(mrClose);
    Click(&dialog, "Ok");
  });

  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("2 orders added to packet"));
  EXPECT_THAT(Quantities(), ElementsAre(Pair(10, 50), Pair(5, 0)));
  EXPECT_EQ(Packet().Records()[0]->AsString("SECCODE"), "USDRUB_TOM");
}

TEST_F(StoreOrders, CopyTheWholeQuantityAndRememberTheChoice) {
  Store([this](TForm& dialog) {
    Click(Child<QCheckBox>(&dialog, "cbUseBalance"));
    Modals.Answer(mrClose);
    Click(&dialog, "Ok");
  });

  EXPECT_THAT(Quantities(), ElementsAre(Pair(10, 90), Pair(5, 0)));
  EXPECT_FALSE(TdlgStoreOrdersToPacket::UseBalance);
}

TEST_F(StoreOrders, AskBeforeAddingToAPacketThatHasRows) {
  for (int row = 0; row < 2; ++row) Packet().Records().Add(Packet().NewRow());
  Store([this](TForm& dialog) {
    Modals.Answer(mrNo);
    Modals.Answer(mrClose);
    Click(&dialog, "Ok");
  });

  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("Order packet already contains 2 orders."));
  EXPECT_EQ(Packet().Records().Count(), 4);
}

TEST_F(StoreOrders, WriteTheOrdersToAFileWithoutKeepingThem) {
  const QString path = QDir(QString::fromStdString(NewFolder())).filePath("orders.txt");
  Store([&](TForm& dialog) {
    Modals.ChooseFile(path, 2);
    Modals.Answer(mrClose);
    Click(&dialog, "SaveToFile");
  });

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines.value(0), "SECBOARD\tSECCODE\tBUYSELL\tPRICE\tQUANTITY\tHIDDEN");
  EXPECT_EQ(lines.size(), 3);
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("2 orders saved to file"));
  EXPECT_EQ(Packet().Records().Count(), 0);
}

TEST_F(StoreOrders, ReportAFileThatCannotBeWrittenAndKeepNoRowsOfIt) {
  const QString path = QDir(QString::fromStdString(NewFolder())).filePath("missing/orders.txt");
  Store([&](TForm& dialog) {
    Modals.ChooseFile(path, 2);
    Modals.Answer(mrClose);
    Click(&dialog, "SaveToFile");
    EXPECT_TRUE(dialog.isVisible());
    Click(&dialog, "Cancel");
  });

  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), Not(HasSubstr("saved to file")));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(Packet().Records().Count(), 0);
}

TEST_F(StoreOrders, HaveNothingToSaveWhenNoOrderHasABalance) {
  Simulator.Put("ORDERS", Order("901", "10", "90", "0"));
  Simulator.Put("ORDERS", Order("902", "5", "0", "0"));
  ASSERT_TRUE(WaitFor([this] { return Browser->GetGridView()->Records()[1]->AsInteger("BALANCE") == 0; }));
  Store([this](TForm& dialog) {
    Modals.Answer(mrClose);
    Click(&dialog, "Ok");
    Click(&dialog, "Cancel");
  });

  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("There are no orders that can be saved"));
  EXPECT_EQ(Packet().Records().Count(), 0);
}

TEST_F(StoreOrders, AcceptOnlyTheOrdersThatAreStillActive) {
  MarkAll();
  Modals.Drive([this](TForm& dialog) {
    Simulator.Put("ORDERS", {{"ORDERNO", "902"}, {"STATUS", "W"}});
    ASSERT_TRUE(WaitFor([this] {
      const auto& rows = Browser->GetGridView()->Records();
      return std::ranges::any_of(rows, [](const TVynRecord* row) {
        return row->AsString("ORDERNO") == "902" && row->AsString("STATUS") == "W";
      });
    }));
    Modals.Answer(mrIgnore);
    Modals.Answer(mrClose);
    Click(&dialog, "Ok");
  });
  Main->Module<TPacketCommands>().MakeAPacket(true);

  const std::string texts = Modals.Texts().join('\n').toStdString();
  EXPECT_THAT(texts, HasSubstr("Incoming order #902 is not active"));
  EXPECT_THAT(texts, HasSubstr("1 order added to packet"));
  EXPECT_THAT(Quantities(), ElementsAre(Pair(10, 0)));
}

}  // namespace
}  // namespace salvent
