#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// The information on one order of any firm, looked up by its number, and the file of the orders that the terminal
/// dropped to make room for new ones.
class TOrderQueryCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TOrderQueryCommands(TfmBaseMain& main);

  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;

private:
  void OneOrderInfoExecute(const PVynContext& context);
  /// Opens the folder of that file, or says that none was needed.
  void ViewPurgedOrders();

  TVynBrowseAction* OneOrderBrowse;
};

}  // namespace salvent
