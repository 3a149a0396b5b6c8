#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// Text messages to other members of the market.
class TMessageCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TMessageCommands(TfmBaseMain& main);

  /// Opens the message dialog, prefilled with the parameters if there are any.
  void SendBCMessage(const TVynParams* params) override;
  void OnKelmaStoreReset(TVynStore& store) override;
  void FormCreate() override;

private:
  /// Opens the message viewer on the focused row of the active message window.
  void ViewCurrentMessage();
};

}  // namespace salvent
