#pragma once

#include <optional>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

#include "admin/frames/AdminInputFrames.h"
#include "admin/frames/TransElemIdFrame.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/frames/TransElemMBISecFrame.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// The base of the two-way dialogs that suspend or unsuspend one object: the first tab suspends (blocks, disables),
/// the second undoes it, and the object's controls lie on a panel tinted by the direction.
class TdlgBaseTESuspUnsusp : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgBaseTESuspUnsusp(const TTransDialogArgs& args);

  /// 0 for the first direction, 1 for the second.
  int Direction() const { return SuspUnsusp->currentIndex(); }
  void SetDirection(int index);
  /// The texts that the combos of the object show, one blank between them.
  virtual QString GetMainFrameValue() const;

  QString WindowMenuCaption() const override;
  bool KeyDown(const TKeyStroke& stroke) override;

protected:
  void SetContent(const TLayoutItem& content) override;
  void SetTabTexts(const QString& first, const QString& second);
  void DisplayParams(TVynParams& params) override;
  bool Confirm(const TVynParams& params) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  /// The direction has changed.
  virtual void SuspUnsuspChange();
  void IndicateSuspUnsusp();
  bool MayChangeDirection() const { return IsEntering(); }

  QTabBar* SuspUnsusp = Add<QTabBar>("SuspUnsusp");
  QFrame* SuspUnsuspPanel = Add<QFrame>("SuspUnsuspPanel");
};

/// Suspends or unsuspends a settlement account, starting on the side that undoes its present status.
class TdlgBankAccSusp : public TdlgBaseTESuspUnsusp {
  Q_OBJECT

public:
  explicit TdlgBankAccSusp(const TTransDialogArgs& args);

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;

private:
  QLabel* BankAccID = Add<QLabel>("BankAccID", "${Bankacc} account:");
  QLineEdit* edBankAccID = Add<QLineEdit>("edBankAccID");
};

/// Suspends or unsuspends trading in an instrument.
class TdlgSecSusp : public TdlgBaseTESuspUnsusp {
  Q_OBJECT

public:
  explicit TdlgSecSusp(const TTransDialogArgs& args);

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;

private:
  TfrmTransElemSecBoard* frmSec = Add<TfrmTransElemSecBoard>("frmSec");
};

/// Blocks an instrument, wholly or for trading operations only, or unblocks it.
class TdlgSecBlock : public TdlgBaseTESuspUnsusp {
  Q_OBJECT

public:
  explicit TdlgSecBlock(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "OPR_SEC_STATUS"; }

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void BeforeDestruction() override;
  void DisplayParams(TVynParams& params) override;
  void SuspUnsuspChange() override;

private:
  QLabel* Sec = Add<QLabel>("Sec", "Security:");
  TVynLookupCombo* lcSec = Add<TVynLookupCombo>("lcSec");
  QCheckBox* BlockTrading = Add<QCheckBox>("BlockTrading", "Suspend trading operations only");
};

/// Suspends or unsuspends trading on a board.
class TdlgBoardSusp : public TdlgBaseTESuspUnsusp {
  Q_OBJECT

public:
  explicit TdlgBoardSusp(const TTransDialogArgs& args);

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;

private:
  TfrmTransElemBoard* frmBoard = Add<TfrmTransElemBoard>("frmBoard");
};

/// Suspends or unsuspends a firm or a user on the market or a part of it, withdrawing its orders if asked.
class TdlgFirmUserSusp : public TdlgBaseTESuspUnsusp {
  Q_OBJECT

public:
  explicit TdlgFirmUserSusp(const TTransDialogArgs& args);

  static void BeforeExecute(TVynParams& params) { CheckSecUniq(params); }

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void SuspUnsuspChange() override;

private:
  /// Whether the firm or user of the parameters trades on the whole market, as the session's table of them says; none
  /// for a suspension of a narrower scope, or one that the table lacks.
  std::optional<bool> ActiveOnTheMarket(const TVynParams& params) const;

  TfrmTransElemIdMBISec* frmSec = Add<TfrmTransElemIdMBISec>("frmSec");
  QCheckBox* WdOrders = Add<QCheckBox>("WdOrders", "Withdraw orders");
};

/// Suspends or unsuspends a firm's trading account.
class TdlgTrdAccSusp : public TdlgBaseTESuspUnsusp {
  Q_OBJECT

public:
  explicit TdlgTrdAccSusp(const TTransDialogArgs& args);

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;

private:
  TfrmTransElemFirmTrdAcc* frmTrdAcc = Add<TfrmTransElemFirmTrdAcc>("frmTrdAcc");
};

/// Disables or enables a user's right to change money limits.
class TdlgTransEnableSetLimit : public TdlgBaseTESuspUnsusp {
  Q_OBJECT

public:
  explicit TdlgTransEnableSetLimit(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "OPR_ENABLE_SET_LIMIT"; }

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;

private:
  TfrmTransElemId* frmId = Add<TfrmTransElemId>("frmId");
};

}  // namespace salvent
