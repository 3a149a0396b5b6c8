#pragma once

#include <QCheckBox>

#include "admin/dialogs/BankAccFlagDialog.h"
#include "admin/frames/AdminInputFrames.h"
#include "admin/frames/TransElemIdFrame.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/framework/BaseTEDialog.h"

// The prohibitions of trading without full pre-funding: of a whole firm, of a settlement account's purchases and of a
// trading account's short sales. A ticked box puts the prohibition in force ("Y"); each dialog stays open after a
// success.
namespace salvent {

class TdlgFirmFullCovered : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgFirmFullCovered(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "OPR_SET_FIRM_FULLCOVERED"; }

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

private:
  TfrmTransElemId* frmFirm = Add<TfrmTransElemId>("frmFirm");
  QCheckBox* FullCovered = Add<QCheckBox>("FullCovered", "Prohibit trading without full pre-funding");
};

class TdlgBankAccFullCovered : public TdlgBankAccFlag {
  Q_OBJECT

public:
  explicit TdlgBankAccFullCovered(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_BANKACC_FULLCOVERED"; }

private:
  QCheckBox* FullCoveredBuy = Add<QCheckBox>("FullCoveredBuy", "Prohibit trading without full pre-funding");
};

class TdlgTrdAccFullCovered : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgTrdAccFullCovered(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_TRDACC_FULLCOVERED"; }

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

private:
  TfrmTransElemFirmTrdAcc* frmTrdAcc = Add<TfrmTransElemFirmTrdAcc>("frmTrdAcc");
  QCheckBox* FullCoveredSell = Add<QCheckBox>("FullCoveredSell", "Prohibit short selling");
  bool fAdminMode = false;
};

}  // namespace salvent
