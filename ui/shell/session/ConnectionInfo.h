#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

class TStatusPanel;

/// The command that shows how the principal session is connected, and the field of the status bar that says when a
/// gateway session's channel is not encrypted.
class TConnectionInfo : public TShellModule {
  Q_OBJECT

public:
  explicit TConnectionInfo(TfmBaseMain& main);

  void FormCreate() override;
  void HalfSecondTimer(unsigned tick) override;

  /// Hidden while every connected gateway session is encrypted.
  TStatusPanel* ChannelState() const { return fChannelState; }

private:
  void ShowChannelState();

  TStatusPanel* fChannelState = nullptr;
};

}  // namespace salvent
