#pragma once

#include <QLabel>

#include "ui/transactions/frames/TransElemAccountFrames.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/frames/TransElemSetLimitFrame.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// Sets a firm's external limit by money on one of its positions; in a packet, the firm is chosen too.
class TdlgTransSetFirmLimitExternal : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgTransSetFirmLimitExternal(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_LIMIT1"; }
  static QString ConfirmAction(TDialogMode) { return {}; }
  static QString ConfirmPrompt();

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void SetupFocus() override;

private:
  QLabel* Firm = Add<QLabel>("Firm", "Firm:");
  QLabel* edFirm = Add<QLabel>("edFirm");
  TfrmTransElemFirm* frmFirm = Add<TfrmTransElemFirm>("frmFirm");
  TfrmTransElemBankAccId* frmBankAccId = Add<TfrmTransElemBankAccId>("frmBankAccId");
  TfrmTransElemSetLimit* Limit = Add<TfrmTransElemSetLimit>("Limit");

  QString fFirmId;
};

}  // namespace salvent
