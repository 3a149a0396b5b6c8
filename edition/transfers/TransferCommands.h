#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// The transfers of positions between trading accounts and the risk transfers to another member's account: entering
/// them, their window with their state, and what the exchange says of one.
class TTransferCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TTransferCommands(TfmBaseMain& main);

  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;

  TVynActionGroup* const ctxTransfers = Group("ctxTransfers");

private:
  /// The transfer of the active window's current row.
  const TVynRecord* ChosenTransfer() const;
};

/// The transfer dialogs that actions open by name.
void RegisterTransferDialogs();

}  // namespace salvent
