#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "edition/dialogs/MarkedBuySellDialog.h"

namespace salvent {

class TfrmTransElemCuFirm;
class TfrmTransElemFirm;
class TfrmTransElemMember;
class TfrmTransElemOrderValue;
class TfrmTransElemQtyA;
class TfrmTransElemQtyBaseA;
class TfrmTransElemRmCheck;
class TfrmTransElemRmCheckTransfer;
class TfrmTransElemSec;
class TfrmTransElemSecC;
class TfrmTransElemTrdAcc;
class TfrmTransElemTrdAccGroup;

/// Moves a position, an amount where the engine's transfer takes a value, between two trading accounts: withdrawn
/// from the source and assigned to the target, or the other way round. The target is of the firm itself, or, on the
/// form with a trading member, of a firm that it clears for.
class TdlgTransTransfer : public TdlgMarkedBuySell {
  Q_OBJECT
  Q_PROPERTY(QString BuyPrompt MEMBER fBuyPrompt)
  Q_PROPERTY(QString SellPrompt MEMBER fSellPrompt)

public:
  explicit TdlgTransTransfer(const TTransDialogArgs& args) : TdlgTransTransfer(args, false) {}

  static QString DefaultTransName() { return "COMPLEX_TRANSFER"; }
  static QString ConfirmPrompt();
  static QString TransactionFor(bool administrator) {
    return administrator ? "OPR_COMPLEX_TRANSFER" : "COMPLEX_TRANSFER";
  }
  /// "Position to assign to" for "B", "Position to withdraw" for "S", empty for anything else: how a confirmation
  /// names the accounts of a transfer or a complex deal.
  static QString PositionPrompt(QChar direction);

  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void BoardChanged(TVynRecord* boardRow) override;

protected:
  TdlgTransTransfer(const TTransDialogArgs& args, bool member);

  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void IndicateBuySell() override;

  TfrmTransElemSec* frmSec = Add<TfrmTransElemSec>("frmSec");
  TfrmTransElemMember* frmMember = Add<TfrmTransElemMember>("frmMember");
  TfrmTransElemQtyBaseA* frmQty = Add<TfrmTransElemQtyBaseA>("frmQty");
  TfrmTransElemOrderValue* frmValue = Add<TfrmTransElemOrderValue>("frmValue");
  QCheckBox* TransferType =
      Add<QCheckBox>("TransferType", "Transfer available amount, but no more than the specified one");
  TfrmTransElemTrdAccGroup* frmSource = Add<TfrmTransElemTrdAccGroup>("frmSource");
  TfrmTransElemTrdAccGroup* frmTarget = Add<TfrmTransElemTrdAccGroup>("frmTarget");
  TfrmTransElemRmCheckTransfer* frmRmCheckUser = Add<TfrmTransElemRmCheckTransfer>("frmRmCheckUser");
  TfrmTransElemRmCheck* frmRmCheckAdmin = Add<TfrmTransElemRmCheck>("frmRmCheckAdmin");
  /// The trading member's firm on that form; null on the plain one.
  TfrmTransElemFirm* fTrdAccFirmFrame = nullptr;

private:
  QString fBuyPrompt;
  QString fSellPrompt;
};

/// The transfer to an account of another trading member, one that the user's firm clears for.
class TdlgTransTransferComplex : public TdlgTransTransfer {
  Q_OBJECT

public:
  explicit TdlgTransTransferComplex(const TTransDialogArgs& args);

protected:
  void FormCreate() override;
  void SetupFocus() override;
};

/// Hands the risk of a position to a trading account of a counterparty firm, which the user types.
class TdlgTransRiskTransfer : public TdlgMarkedBuySell {
  Q_OBJECT
  Q_PROPERTY(QString BuyPrompt MEMBER fBuyPrompt)
  Q_PROPERTY(QString SellPrompt MEMBER fSellPrompt)

public:
  explicit TdlgTransRiskTransfer(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "RISK_TRANSFER"; }
  static QString ConfirmPrompt();

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;

protected:
  void FormCreate() override;
  void IndicateBuySell() override;
  /// The counterparty's account, which OK waits for too.
  QWidget* EmptyRequiredBox() const override;

  TfrmTransElemSecC* frmSec = Add<TfrmTransElemSecC>("frmSec");
  TfrmTransElemQtyA* frmQty = Add<TfrmTransElemQtyA>("frmQty");
  TfrmTransElemTrdAcc* frmSource = Add<TfrmTransElemTrdAcc>("frmSource");
  QGroupBox* frmTarget = Add<QGroupBox>("frmTarget", " To ");
  TfrmTransElemCuFirm* frmCpFirm = Add<TfrmTransElemCuFirm>("frmCpFirm");
  QLabel* CpTrdAcc = Add<QLabel>("CpTrdAcc", "Trd. account:");
  QLineEdit* edCpTrdAcc = Add<QLineEdit>("edCpTrdAcc");

private:
  QString fBuyPrompt;
  QString fSellPrompt;
};

}  // namespace salvent
