#pragma once

#include <QLabel>

#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// A transaction dialog on one firm that stays open after each transaction: the firm is shown as it came and sent
/// first, and in a packet it is chosen instead. Subclasses place Firm, edFirm and frmFirm in their layout.
class TdlgPacketFirmTE : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgPacketFirmTE(const TTransDialogArgs& args);

  static QString ConfirmAction(TDialogMode) { return {}; }

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;

  QLabel* Firm = Add<QLabel>("Firm", "Firm:");
  QLabel* edFirm = Add<QLabel>("edFirm");
  TfrmTransElemFirm* frmFirm = Add<TfrmTransElemFirm>("frmFirm");

private:
  /// Outside a packet, the firm the dialog came with.
  QString fFirmId;
};

}  // namespace salvent
