#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// The information on one order of any firm, looked up by its number.
class TOrderQueryCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TOrderQueryCommands(TfmBaseMain& main);

  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;

private:
  void OneOrderInfoExecute(const PVynContext& context);

  TVynBrowseAction* OneOrderBrowse;
};

}  // namespace salvent
