#include "ui/shell/packets/PacketCommands.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "tools/messages/SendMessageDialog.h"
#include "tools/messages/SendMessagePacketFrame.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/transactions/packets/OrderPacket.h"
#include "ui/transactions/packets/OrderPacketDialog.h"

namespace salvent {
namespace {

constexpr TText PktMessages{"PktMessages", "Messages"};
constexpr int MessagesPosition = 100;

}  // namespace

TPacketCommands::TPacketCommands(TfmBaseMain& main) : TShellModule(main) {
  const auto open = [this] { OrderPacketExecute(); };
  const auto available = [this](TAction& action) { action.setEnabled(Main.HasSessionData()); };
  Command("OrderPacket", {.caption = "Enter Order &Packet...", .category = "Action", .shortcut = "Ctrl+F2"}, open,
          available);
  Command("AdminMsgPacket", {.caption = "Enter Message &Packet...", .category = "Admin", .shortcut = "Ctrl+F2"}, open,
          available);
}

void TPacketCommands::GetOrderPackets(TOrderPacketManager& manager) {
  const TAction* messages = Main.FindAction("AdminMsgPacket");
  if (messages && messages->isVisible()) {
    manager.Add(MessagesPosition, {.caption = PktMessages(),
                                   .transName = TdlgSendMessage::Transaction(),
                                   .tableName = TdlgSendMessage::PacketTable(),
                                   .dialogClass = &ClassOf<TdlgSendMessage>(),
                                   .columns = TdlgSendMessage::FieldList(),
                                   .frame = &TfrmBaseOrderPacket::Make<TfrmSendMessagePacket>});
  }
}

void TPacketCommands::OrderPacketExecute() {
  TOrderPacketManager packets(Main.MainStore(), UlmarManager());
  Main.GetOrderPackets(packets);
  TdlgOrderPacket::ShowPackets({.owner = &Main,
                                .manager = &UlmarManager(),
                                .store = &Main.MainStore(),
                                .valueSets = &Main.ValueSets(),
                                .mode = dmEnter,
                                .market = Main.GetCurrentMarket()},
                               packets);
}

}  // namespace salvent
