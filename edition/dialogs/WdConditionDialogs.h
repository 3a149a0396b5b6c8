#pragma once

#include <QCheckBox>

#include "edition/dialogs/MarkedBuySellDialog.h"

namespace salvent {

class TfrmTransElemCondPrice;
class TfrmTransElemCpFirm;
class TfrmTransElemCuFirm;
class TfrmTransElemSecC;
class TfrmTransElemTrader;
class TfrmTransElemTrdAccGroup;

/// What the withdrawals by condition share: the direction, or both, and the tab captions of a swap. Each condition
/// left empty is none; the exchange withdraws what the rest pick, in one transaction.
class TdlgWdConditionBase : public TdlgMarkedBuySell {
  Q_OBJECT

public:
  /// The prompts say what is done ("withdraw orders"), so no verb comes before them.
  static QString ConfirmAction(TDialogMode) { return {}; }
  void GatherParams(TVynParams& params) override;

protected:
  using TdlgMarkedBuySell::TdlgMarkedBuySell;

  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void SecurityChanged(TVynRecord* secRow) override;
  void IndicateBuySell() override;
  /// Asks with the prompt alone, before the parameters.
  bool Confirm(const TVynParams& params) override;
  virtual QString Prompt() const = 0;
  /// Deletes the parameter of an element that takes no part.
  static void DropIfDisabled(TVynParams& params, const TfrmBaseTransaction* element, const QString& name);

  TfrmTransElemSecC* frmSec = Add<TfrmTransElemSecC>("frmSec");
  QCheckBox* WdBuySell = Add<QCheckBox>("WdBuySell", "Withdraw buy and sell orders");

private:
  void WdBuySellClick();

  QStringList SaveBuySellList;
  QStringList SwapBuySellList;
};

/// Withdraws the active orders that a board and security, direction, trader, firm, account and client, and price
/// pick.
class TdlgTransWdOrders : public TdlgWdConditionBase {
  Q_OBJECT

public:
  explicit TdlgTransWdOrders(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "WD_ORDERS"; }
  static QString ConfirmPrompt();

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void SecurityChanged(TVynRecord* secRow) override;
  QString Prompt() const override { return ConfirmPrompt(); }

private:
  TfrmTransElemTrdAccGroup* frmTrdAcc = Add<TfrmTransElemTrdAccGroup>("frmTrdAcc");
  TfrmTransElemTrader* frmTrader = Add<TfrmTransElemTrader>("frmTrader");
  TfrmTransElemCondPrice* frmCondPrice = Add<TfrmTransElemCondPrice>("frmCondPrice");
  TfrmTransElemCpFirm* frmFirm = Add<TfrmTransElemCpFirm>("frmFirm");
  /// The engine's withdrawal takes a client code.
  bool fWdClientCode = false;
};

/// Withdraws the active negotiated deals that the firm sent, or rejects those offered to it, or both, as the window it
/// is opened from shows them, by board and security, direction, trader and the firm on the other side.
class TdlgTransWdNegdeals : public TdlgWdConditionBase {
  Q_OBJECT
  Q_PROPERTY(QString FirmCaption MEMBER fFirmCaption)

public:
  explicit TdlgTransWdNegdeals(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "WD_NEGDEAL"; }
  static QString ConfirmPrompt();

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  QString Prompt() const override { return ConfirmPrompt(); }

  TfrmTransElemTrader* frmTrader = Add<TfrmTransElemTrader>("frmTrader");
  TfrmTransElemCuFirm* frmCpFirm = Add<TfrmTransElemCuFirm>("frmCpFirm");
  /// S: the sent deals, R: the received ones, anything else both.
  Variant fSentRecv;

private:
  QString fFirmCaption = "Firm:";
};

/// Rejects the negotiated deals offered to the firm that the conditions pick.
class TdlgTransRejectNegdeals : public TdlgTransWdNegdeals {
  Q_OBJECT

public:
  explicit TdlgTransRejectNegdeals(const TTransDialogArgs& args);

  static QString ConfirmPrompt();

protected:
  bool Confirm(const TVynParams& params) override;
  QString Prompt() const override { return ConfirmPrompt(); }
};

}  // namespace salvent
