#include "ui/shell/packets/PacketCommands.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/OrderMethods.h"
#include "foundation/translation/Texts.h"
#include "platform/Exceptions.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tools/messages/SendMessageDialog.h"
#include "tools/messages/SendMessagePacketFrame.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/transactions/packets/BaseAcceptPacketDialog.h"
#include "ui/transactions/packets/OrderPacket.h"
#include "ui/transactions/packets/OrderPacketDialog.h"

namespace salvent {
namespace {

constexpr TText PktMessages{"PktMessages", "Messages"};
constexpr int MessagesPosition = 100;

constexpr TText AcceptPacketError{"AcceptPacketError", "Can't create accept packet for selected orders"};
constexpr TText SaveToPacketError{"SaveToPacketError", "Can't create packet for selected orders"};
constexpr TText AcceptPacketMismatch{"AcceptPacketMismatch",
                                     "Select compatible order (of the same board, type etc). The securities in all "
                                     "chosen orders should be in primary mode or in secondary mode."};
constexpr TText AcceptPacketErrState{"AcceptPacketErrState", "Choose only active orders"};
constexpr TText AcceptPacketWrnSec{"AcceptPacketWrnSec", "Create accept packet for different security?"};
constexpr TText AcceptPacketWrnSecHint{
    "AcceptPacketWrnSecHint",
    "The chosen orders contain different securities and/or direction. Partial negotiation will be disabled"};
constexpr TText AcceptPacketBadType{"AcceptPacketBadType", "Order packet for selected orders is not supported"};
constexpr TText AcceptOrderBadQtyT{"AcceptOrderBadQtyT", "Save not all selected orders?"};
constexpr TText AcceptNoOrder{"AcceptNoOrder", "There are no orders that can be saved"};
constexpr TText AcceptOrderUnsuitW{"AcceptOrderUnsuitW",
                                   "Can't accept %d %[order;orders]: unable to handle in batch mode."};
constexpr TText SaveToOrderUnsuitW{"SaveToOrderUnsuitW",
                                   "Can't save %d %[order;orders]: unable to handle in batch mode."};

/// The text of the column; empty for a missing row or column.
QString GetAsString(const TVynRecord* row, const QString& column) {
  if (!row) return {};
  const TVynColumn* found = row->Table()->Columns().Find(column);
  return found ? row->AsString(found) : QString();
}

QString QualifiedTableName(const TVynTable& table, const TVynStore& mainStore) {
  if (table.Store() == &mainStore) return table.Name();
  return QString("%1:%2").arg(table.Store()->Name(), table.Name());
}

/// The kind of packet that takes the rows of the transaction in the mode, with an action and a dialog for it; null for
/// none.
const TOrderPacket* KindFor(const TOrderPacketManager& packets, const QString& transaction, TAcceptMode mode) {
  const TOrderPacket* kind = packets.Find(transaction);
  return kind && kind->GetAction(mode) && kind->GetAcceptClass(mode) ? kind : nullptr;
}

}  // namespace

TPacketCommands::TPacketCommands(TfmBaseMain& main) : TShellModule(main) {
  const auto open = [this] { OrderPacketExecute(); };
  const auto available = [this](TAction& action) { action.setEnabled(Main.HasSessionData()); };
  Command("OrderPacket", {.caption = "Enter Order &Packet...", .category = "Action", .shortcut = "Ctrl+F2"}, open,
          available);
  const auto marked = [this](bool accept) {
    return [this, accept](TAction& action) {
      const IVynBrowser* browser = Main.HasSessionData() ? Main.GetActiveBrowser() : nullptr;
      // A packet of the marked rows, while the row that the user stands on is among them; of rows that no packet takes,
      // or of a row off the marks, the user is told so.
      const TVynGridBookmarks* marks = browser ? browser->GetSelection() : nullptr;
      if (FocusOffMarks(browser)) return action.Refuse(FocusedRowNotMarked);
      if (!MultiRecOpEnabled(browser, true) || !marks || marks->Count() == 0) return action.setEnabled(false);
      if (PacketTakes(*browser, accept)) return action.setEnabled(true);
      action.Refuse(AcceptPacketBadType);
    };
  };
  Command(
      "SaveToPacket", {.caption = "Sa&ve to Order Packet...", .category = "Action", .shortcut = "Ctrl+Shift+F2"},
      [this] { MakeAPacket(false); }, marked(false));
  Command(
      "AcceptPacket", {.caption = "Accept Order &Packet...", .category = "Action"}, [this] { MakeAPacket(true); },
      marked(true));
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
  TdlgOrderPacket::ShowPackets(DialogArgs(), packets);
}

void TPacketCommands::MakeAPacket(bool accept) {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  TPacketSource source;
  if (!browser || !CanCreatePacket(*browser, accept, source)) return;
  TOrderPacketManager packets(Main.MainStore(), UlmarManager());
  Main.GetOrderPackets(packets);
  const TAcceptMode mode = accept ? amAccept : amStoreOwn;
  const TOrderPacket* kind = KindFor(packets, source.transaction, mode);
  if (!kind) {
    MessageDlg(&Main, (accept ? AcceptPacketError : SaveToPacketError)(), mtInformation, {mrClose},
               {.contentText = AcceptPacketBadType()});
    return;
  }
  TVynParams params;
  const TVynTable* table = browser->GetDataSet()->Table();
  params.Put("$TableId", QualifiedTableName(*table, Main.MainStore()));
  // The window's own caption, as its menu item and its title name it, not the exchange's name of the table.
  params.Put("$TableName", browser->GetBrowseContext()->GetCaption());
  auto* dialog = qobject_cast<TdlgBaseAcceptPacket*>(kind->GetAcceptClass(mode)->Open(DialogArgs()));
  if (!dialog) throw Exception(Format("%s is not a dialog of accept packets", kind->GetAcceptClass(mode)->Name()));
  dialog->RecNoColumnName = source.recNoColumn;
  dialog->SetOrderPacket(*kind);
  dialog->SingleSecMode = source.singleSec;
  dialog->Deals = source.rows;
  dialog->RestoreParams(params);
  if (dialog->ShowModal() != mrOk) return;
  TdlgOrderPacket::ActiveSheetIndex = kind->Index();
  OrderPacketExecute();
}

bool TPacketCommands::PacketTakes(const IVynBrowser& browser, bool accept) {
  const TVynGridBookmarks* marks = browser.GetSelection();
  if (!marks || marks->Count() == 0 || !browser.GetDataSet()) return false;
  QStringList types;
  Main.EnumOrderTypes(types, const_cast<TVynRecord*>(marks->GetItem(0)), const_cast<IVynBrowser*>(&browser));
  if (types.size() != 1) return false;
  TOrderPacketManager packets(Main.MainStore(), UlmarManager());
  Main.GetOrderPackets(packets);
  return KindFor(packets, types.front(), accept ? amAccept : amStoreOwn) != nullptr;
}

bool TPacketCommands::CanCreatePacket(const IVynBrowser& browser, bool accept, TPacketSource& source) {
  const TVynGridBookmarks* marks = browser.GetSelection();
  TVynView* view = browser.GetDataSet();
  if (!marks || marks->Count() == 0 || !view) return false;
  const QString error = (accept ? AcceptPacketError : SaveToPacketError)();
  const auto refuse = [&](const QString& text) {
    MessageDlg(&Main, error, mtWarning, {mrClose}, {.contentText = text});
    return false;
  };

  const TVynRecord* first = marks->GetItem(0);
  const TVynColumnList& columns = view->Table()->Columns();
  const QString board = GetAsString(first, "SECBOARD");
  const QString code = GetAsString(first, "SECCODE");
  const QString directionColumn = columns.Find("LONGSHORT") ? "LONGSHORT" : "BUYSELL";
  const QString direction = GetAsString(first, directionColumn);
  for (const char* name : {"ORDERNO", "DEALNO", "QUOTENO", "TRADENO"}) {
    if (columns.Find(name)) {
      source.recNoColumn = name;
      break;
    }
  }
  // Orders, deals and quotes are accepted by their state; the rows of a table without one, such as trades, are done.
  const TVynColumn* status = accept ? columns.Find("STATUS") : nullptr;
  if (accept && !status) {
    MessageDlg(&Main, error, mtInformation, {mrClose}, {.contentText = AcceptPacketBadType()});
    return false;
  }

  QStringList types;
  Main.EnumOrderTypes(types, const_cast<TVynRecord*>(first), const_cast<IVynBrowser*>(&browser));
  if (types.size() != 1) return refuse(AcceptPacketMismatch());
  source.transaction = types.front();

  TActionHost& host = Main.Module<TActionHost>();
  source.rows.reserve(marks->Count());
  for (TVynRecord* row : view->Records()) {
    if (!marks->Contains(row)) continue;
    if (host.ExecuteHostAction(accept ? "AcceptPacket" : "SavePacket", row)) continue;
    if (status && !QStringList{"E", "O", "T"}.contains(row->AsString(status))) return refuse(AcceptPacketErrState());
    const bool sameSecurity = GetAsString(row, "SECBOARD") == board && GetAsString(row, "SECCODE") == code;
    if (!sameSecurity) {
      QStringList rowTypes;
      Main.EnumOrderTypes(rowTypes, row, const_cast<IVynBrowser*>(&browser));
      if (!rowTypes.contains(source.transaction, Qt::CaseInsensitive)) return refuse(AcceptPacketMismatch());
    }
    source.singleSec = source.singleSec && sameSecurity && GetAsString(row, directionColumn) == direction;
    source.rows.push_back(row->RowID());
  }

  if (const int leftOut = marks->Count() - static_cast<int>(source.rows.size()); leftOut > 0) {
    const QString text = (accept ? AcceptOrderUnsuitW : SaveToOrderUnsuitW).Plural(leftOut);
    if (source.rows.empty()) {
      MessageDlg(&Main, AcceptNoOrder(), mtWarning, {mrClose}, {.contentText = text});
      return false;
    }
    if (MessageDlg(&Main, AcceptOrderBadQtyT(), mtWarning, {mrYes, mrCancel}, {.contentText = text}) == mrCancel) {
      return false;
    }
  }
  if (!source.singleSec && accept &&
      HasOrderMethod(UlmarManager().Market()->GetBoardOrderMethods(first), {QuoteNegotiationBit})) {
    return MessageDlg(&Main, AcceptPacketWrnSec(), mtConfirmation, {mrYes, mrNo},
                      {.contentText = AcceptPacketWrnSecHint()}) == mrYes;
  }
  return true;
}

}  // namespace salvent
