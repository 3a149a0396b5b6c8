#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/dialogs/PacketFirmDialog.h"
#include "ui/transactions/frames/TransElemAccountFrames.h"
#include "ui/transactions/frames/TransElemSetLimitFrame.h"
#include "ui/transactions/framework/BaseTEDialog.h"

// The limits of a firm's positions and of its users' cash, and the operations that a trading account allows.
namespace salvent {

/// A firm's manager changes the firm's own limit on one of its positions.
class TdlgTransSetFirmLimitInternal : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgTransSetFirmLimitInternal(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_LIMIT2"; }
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
  TfrmTransElemBankAccId* frmBankAccId = Add<TfrmTransElemBankAccId>("frmBankAccId");
  TfrmTransElemSetLimit* Limit = Add<TfrmTransElemSetLimit>("Limit");

  QString fFirmId;
};

/// A firm's manager changes how much of a position one of its users may spend.
class TdlgTransSetUserLimit : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgTransSetUserLimit(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "USERCASHLIMIT"; }

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void SetupFocus() override;

private:
  QLabel* User = Add<QLabel>("User", "User:");
  QLineEdit* edUser = Add<QLineEdit>("edUser");
  TfrmTransElemBankAccId* frmBankAccId = Add<TfrmTransElemBankAccId>("frmBankAccId");
  TfrmTransElemSetLimit* frmLimit = Add<TfrmTransElemSetLimit>("frmLimit");
};

/// An administrator chooses which operations a trading account allows. ORDERTYPE travels as sixteen digits 0 and 1,
/// buy last.
class TdlgTrdAccOrderType : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgTrdAccOrderType(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "OPR_TRDACC_ORDERTYPE"; }

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;

private:
  TfrmTransElemFirmTrdAcc* frmTrdAcc = Add<TfrmTransElemFirmTrdAcc>("frmTrdAcc");
  QGroupBox* OrderType = Add<QGroupBox>("OrderType", "Allowed Operations");
  QCheckBox* Buy = Add<QCheckBox>("Buy", "Buy");
  QCheckBox* Sell = Add<QCheckBox>("Sell", "Sell");
  QCheckBox* WaPrice = Add<QCheckBox>("WaPrice", "Weighted average price");
};

/// An administrator sets a firm's external and upper limits by money on one of its positions; in a packet, the firm is
/// chosen too.
class TdlgTransOprLoadPosn : public TdlgPacketFirmTE {
  Q_OBJECT

public:
  explicit TdlgTransOprLoadPosn(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "OPR_LOAD_POSN"; }
  static QString ConfirmPrompt();

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void SetupFocus() override;

private:
  TfrmTransElemBankAccId* frmBankAccId = Add<TfrmTransElemBankAccId>("frmBankAccId");
  QLabel* ExtLimit = Add<QLabel>("ExtLimit", "External limit:");
  TKelmaNumberEdit* edExtLimit = Add<TKelmaNumberEdit>("edExtLimit");
  QCheckBox* CheckExtLimit = Add<QCheckBox>("CheckExtLimit", "Check");
  QLabel* UpperLimit = Add<QLabel>("UpperLimit", "Upper limit:");
  TKelmaNumberEdit* edUpperLimit = Add<TKelmaNumberEdit>("edUpperLimit");
  QCheckBox* CheckUpperLimit = Add<QCheckBox>("CheckUpperLimit", "Check");
  QCheckBox* AllowBreach = Add<QCheckBox>("AllowBreach", "The planned positions can break limits");
};

}  // namespace salvent
