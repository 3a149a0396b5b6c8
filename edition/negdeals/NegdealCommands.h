#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

struct TEnumOrderTypesBroadcast;
struct TText;

/// The negotiated deals: the complex deals between two accounts, withdrawing, rejecting, changing and copying a deal
/// from its row, withdrawing and rejecting deals by condition, and the packets of deals and of swap deals, through
/// which received deals are accepted. The deals marked in a table window become a packet of deals that accept them,
/// on the opposite side, with the offering firm as the counterparty.
///
/// Changing a deal withdraws it first and then opens its dialog in the mode of change, filled with it.
class TNegdealCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TNegdealCommands(TfmBaseMain& main);

  void FormCreate() override;
  void SessionOpening() override;
  void HandleBroadcast(TBroadcast& broadcast) override;
  void GetOrderPackets(TOrderPacketManager& manager) override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;

  /// NEGDEAL or NEGDEAL_SWAP, with OPR_ in front for an administrator.
  static QString TransactionFor(bool swap, bool administrator);

private:
  /// The packet kind of a deal's row, or of a row of a deal packet, by its instrument.
  void EnumOrderTypes(TEnumOrderTypesBroadcast& types) const;
  /// Enables the command for the active deal of the active window's current row, sent by (`sent`) or offered to the
  /// user's firm or a firm that it clears for: only the sender withdraws a deal, and only its addressee rejects it.
  /// Such a deal that has left the book says so, as `notActive`.
  void EnableForActiveDeal(TAction& action, bool sent, const TText& notActive) const;
  /// Whether none of the deals marked in the active window is offered to the user's firm or one that it clears for, nor
  /// any of the dealers' quotes marked there to the user's firm, so that no packet accepts them: the firm's own sent
  /// deals and its own quotes, say.
  bool NoMarkedDealOffered() const;
  /// Whether the user's firm is `firm` or clears for it, and so sees its settlement accounts.
  bool ActsFor(const QString& firm) const;
  void ShowNegdealDialog(const TVynParams& params, TDialogMode mode);
  void EditNegdeal(const PVynContext& context);
  void CopyNegdeal(const PVynContext& context);

  /// Turns a received deal into the parameters of the deal that accepts it. No menu offers it: it serves the accept
  /// packet.
  TVynSimpleAction* NegdealAccept;
  TVynExecuteAction* NegdealWd;
  TVynExecuteAction* NegdealReject;
  TVynSimpleAction* NegdealEdit;
  TVynSimpleAction* NegdealCopy;
  TVynSimpleAction* NegdealWdCondition;
  TVynSimpleAction* NegdealRejectCondition;
};

/// The deal dialogs that actions open by name.
void RegisterNegdealDialogs();

}  // namespace salvent
