#pragma once

#include <functional>

#include "ui/shell/ShellModule.h"

namespace salvent {

struct TEnumOrderTypesBroadcast;
struct TText;
class TVynGridBookmarks;

/// The road of an order: entering one on an instrument, and withdrawing, changing and copying one from its row. The
/// marked orders of an orders window are withdrawn one by one in a single run; a trader's own alone, of which he is
/// told under the question.
///
/// Changing an order withdraws it first and then opens its dialog in the mode of change, filled with it: OK enters the
/// changed order, Restore enters the withdrawn one again.
class TOrderCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TOrderCommands(TfmBaseMain& main);

  void FormCreate() override;
  void HandleBroadcast(TBroadcast& broadcast) override;
  /// The packets of orders and of swap orders, which an administrator enters for members.
  void GetOrderPackets(TOrderPacketManager& manager) override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;

  /// Opens the order dialog of the instrument that the parameters name, filled with them: that of a negotiated deal on
  /// a board of deals.
  void ShowOrderDialog(const TVynParams& params, TDialogMode mode = dmEnter);

  /// One command each for changing and for withdrawing whatever the active window has chosen: an order, and whatever
  /// else the other modules join to them.
  TVynMultiAction* EditGroup;
  TVynMultiAction* WdGroup;

private:
  void EnterOrder(const PVynContext& context);
  void EditOrder(const PVynContext& context);
  void CopyOrder(const PVynContext& context);
  /// The packet kind of an own order's row, for storing marked orders into a packet.
  void EnumOrderTypes(TEnumOrderTypesBroadcast& types) const;
  /// Enables the command for an order of the active window's current row that is still in the book, and that the user
  /// may act on so; for any other order it says why not, `notActive` for one that has left the book.
  void EnableForActiveOrder(TAction& action, bool (TOrderCommands::*allowed)(const TVynRecord&) const,
                            const TText& notActive) const;
  /// Whether the user may change or withdraw the order: his own, or any of the firm's for its managers.
  bool MayActOn(const TVynRecord& order) const;
  /// Whether the user may withdraw the order: one that he may act on, or one of a sponsored client under him.
  bool MayWithdraw(const TVynRecord& order) const;
  bool AnyMarkedMine(const TVynGridBookmarks& marked) const;
  /// Enables Withdraw Marked Orders on two or more marked orders, the current one among them, of which the user may
  /// withdraw one at least; of fewer, of a current order off the marks, or of none that he may withdraw, it says why
  /// not.
  void WdMarkedUpdate(TAction& action) const;
  static bool OrdersShown(const IVynBrowser* browser);
  void WithdrawMarkedOrders();

  TVynSimpleAction* OrderFromMenu;
  TVynSimpleAction* OrderBuy;
  TVynSimpleAction* OrderSell;
  TVynExecuteAction* WdOrders;
  TVynSimpleAction* WdOrdersPkt;
  TVynExecuteAction* WdOrdersOwn;
  TVynSimpleAction* WdOrdersCondition;
  TVynSimpleAction* EditOrderAction;
  TVynSimpleAction* CopyOrderAction;
};

/// The order dialogs that actions open by name.
void RegisterOrderDialogs();

/// Answers for a row of one of `tables`, or of the packet table of either kind, the kind that its instrument asks for:
/// `transactionFor(true)` for a swap, else `transactionFor(false)`. A kind's packet table is "SYS_PKT_" and its
/// transaction.
void EnumPacketKind(TEnumOrderTypesBroadcast& types, const QStringList& tables,
                    const std::function<QString(bool swap)>& transactionFor);

}  // namespace salvent
