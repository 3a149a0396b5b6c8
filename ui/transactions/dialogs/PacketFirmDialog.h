#pragma once

#include <QLabel>

#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

struct TTradingOptions;

/// A transaction dialog on one firm that stays open after each transaction: the firm is shown as it came and sent
/// first, and in a packet it is chosen instead. Subclasses place Firm, edFirm and frmFirm in their layout and name the
/// option of the profile that shows the firm by its name instead of its id.
class TdlgPacketFirmTE : public TdlgBaseTE {
  Q_OBJECT

public:
  TdlgPacketFirmTE(const TTransDialogArgs& args, bool TTradingOptions::* nameOption);

  static QString ConfirmAction(TDialogMode) { return {}; }

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;

  QLabel* Firm = Add<QLabel>("Firm", "Firm:");
  QLabel* edFirm = Add<QLabel>("edFirm");
  TfrmTransElemFirm* frmFirm = Add<TfrmTransElemFirm>("frmFirm");

private:
  bool TTradingOptions::* fNameOption;
  /// Outside a packet, the firm the dialog came with.
  QString fFirmId;
};

}  // namespace salvent
