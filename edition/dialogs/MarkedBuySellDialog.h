#pragma once

#include "ui/transactions/framework/BaseTEBuySellDialog.h"

namespace salvent {

/// The confirmation flags of a dialog on the security of `board` and `security`, with what the profile says of its
/// confirmation in place of the dialog's "always" and "never".
TConfirmFlags OverriddenConfirmFlags(TConfirmFlags flags, const QString& board, const QString& security);

/// The base of the currency market's one-sided transaction dialogs. It closes after a success as the profile says, lets
/// the profile override the confirmation for the chosen security, marks the chosen direction's tab with its picture,
/// and waits for the central counterparty's answer to a deal sent over the counter before it shows the result.
class TdlgMarkedBuySell : public TdlgBaseTEBuySell {
  Q_OBJECT

public:
  using TdlgBaseTEBuySell::TdlgBaseTEBuySell;

  void SettingsChanged() override;
  TConfirmFlags GetConfirmFlags() const override;

protected:
  void FormCreate() override;
  void IndicateBuySell() override;
  void OnTransactionExecuted(TKelmaJob& job) override;

  /// The profile's override of the confirmation for the current security applies.
  bool ConfirmationOverridable = false;

private:
  void UpdateTabImages();
};

}  // namespace salvent
