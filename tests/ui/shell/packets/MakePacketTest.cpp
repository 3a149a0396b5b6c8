#include "foundation/broadcast/BroadcastBus.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/shell/packets/PacketCommands.h"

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

}  // namespace
}  // namespace salvent
