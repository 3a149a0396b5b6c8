#pragma once

#include "ui/transactions/dialogs/PacketFirmDialog.h"
#include "ui/transactions/frames/TransElemAccountFrames.h"
#include "ui/transactions/frames/TransElemSetLimitFrame.h"

namespace salvent {

/// Sets a firm's external limit by money on one of its positions; in a packet, the firm is chosen too.
class TdlgTransSetFirmLimitExternal : public TdlgPacketFirmTE {
  Q_OBJECT

public:
  explicit TdlgTransSetFirmLimitExternal(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_LIMIT1"; }
  static QString ConfirmPrompt();

protected:
  void FormCreate() override;
  void SetupFocus() override;

private:
  TfrmTransElemBankAccId* frmBankAccId = Add<TfrmTransElemBankAccId>("frmBankAccId");
  TfrmTransElemSetLimit* Limit = Add<TfrmTransElemSetLimit>("Limit");
};

}  // namespace salvent
