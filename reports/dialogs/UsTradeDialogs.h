#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "market/elements/TransElemRmCheckFrames.h"
#include "market/members/TransElemMemberFrame.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// The special reports on one unsettled trade: the dialog shows the trade, which the parameters name, and sends the
/// report on it. An operator sends it in the name of the trade's firm.
class TdlgTransBaseUsTrade : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgTransBaseUsTrade(const TTransDialogArgs& args);

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  void DisplayParams(TVynParams& params) override;
  /// Null when the trade is not known, or has gone.
  TVynRecord* UsTrade() const;
  /// A pair of texts: the column's label and the row's value, signed, with the suffix column's value after it.
  void ShowValue(const QString& column, QLabel* label, QLabel* value, bool negate, const QString& suffix = {});
  /// The trade's pairs, then those of the subclass.
  TLayoutItem TradeFields(std::initializer_list<TLayoutItem> more);

  TfrmTransElemMember* frmMember = Add<TfrmTransElemMember>("frmMember");
  QLabel* TradeNo = Add<QLabel>("TradeNo", "Trade number:");
  QLabel* lbTradeNo = Add<QLabel>("lbTradeNo", "-");
  QLabel* Firm = Add<QLabel>("Firm", "Firm:");
  QLabel* lbFirm = Add<QLabel>("lbFirm", "-");
  QLabel* CpFirm = Add<QLabel>("CpFirm", "Counterparty:");
  QLabel* lbCpFirm = Add<QLabel>("lbCpFirm", "-");
  QLabel* Board = Add<QLabel>("Board", "Board:");
  QLabel* lbBoard = Add<QLabel>("lbBoard", "-");
  QLabel* Sec = Add<QLabel>("Sec", "Security:");
  QLabel* lbSec = Add<QLabel>("lbSec", "-");
  QLabel* Balance = Add<QLabel>("Balance", "Balance:");
  QLabel* lbBalance = Add<QLabel>("lbBalance", "-");
  QLabel* Amount = Add<QLabel>("Amount", "Amount:");
  QLabel* lbAmount = Add<QLabel>("lbAmount", "-");

private:
  std::optional<std::uint32_t> fUsTradesRow;
  QString fFirmColumn;
};

/// Refuses the trade's settlement, with a compensation that the firm pays or gets; in accept mode, the
/// counterparty's rejection is shown mirrored, and cannot be changed.
class TdlgTransCancelUsTrade : public TdlgTransBaseUsTrade {
  Q_OBJECT

public:
  explicit TdlgTransCancelUsTrade(const TTransDialogArgs& args);

  enum class TCompensationMode { cmAllowed, cmDisabled, cmHidden };

  static QString DefaultTransName();
  static QString ConfirmPrompt();

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;

private:
  void SetCompensationMode(TCompensationMode mode);
  void UpdateEnableState();

  QWidget* pnCompensation = Add<QWidget>("pnCompensation");
  QGroupBox* rgCompBS = Add<QGroupBox>("rgCompBS", " Compensation ");
  QRadioButton* rbPay = Add<QRadioButton>("rbPay", "Pay compensation");
  QRadioButton* rbGet = Add<QRadioButton>("rbGet", "Get compensation");
  QLabel* Comp = Add<QLabel>("Comp", "Compensation value:");
  TKelmaNumberEdit* neComp = Add<TKelmaNumberEdit>("neComp");

  TCompensationMode fCompensationMode = TCompensationMode::cmAllowed;
};

/// Settles the trade today rather than on its date.
class TdlgTransEarlySettleUsTrade : public TdlgTransBaseUsTrade {
  Q_OBJECT

public:
  explicit TdlgTransEarlySettleUsTrade(const TTransDialogArgs& args);

  static QString DefaultTransName();
  static QString ConfirmPrompt();

protected:
  void DisplayParams(TVynParams& params) override;

private:
  QLabel* DueDate = Add<QLabel>("DueDate", "Due settlement date:");
  QLabel* lbDueDate = Add<QLabel>("lbDueDate", "-");
  QLabel* EarlyDate = Add<QLabel>("EarlyDate", "Early settlement date:");
  QLabel* lbEarlyDate = Add<QLabel>("lbEarlyDate", "-");
};

/// Finalises an open-date REPO trade: it settles next day at its buy-back value.
class TdlgTransOpenRepoSettleUsTrade : public TdlgTransBaseUsTrade {
  Q_OBJECT

public:
  explicit TdlgTransOpenRepoSettleUsTrade(const TTransDialogArgs& args);

  static QString DefaultTransName();
  static QString ConfirmPrompt();

protected:
  void DisplayParams(TVynParams& params) override;

private:
  QLabel* SettleDate = Add<QLabel>("SettleDate", "Settlement date:");
  QLabel* lbDueDate = Add<QLabel>("lbDueDate", "-");
  QLabel* OpenRepo2Value = Add<QLabel>("OpenRepo2Value", "Next day buy-back value:");
  QLabel* lbOpenRepo2Value = Add<QLabel>("lbOpenRepo2Value", "-");
  TfrmTransElemRmCheck* frmRmCheck = Add<TfrmTransElemRmCheck>("frmRmCheck");
};

/// Settles a confirmation trade by a transfer.
class TdlgTransTransferSettleUsTrade : public TdlgTransBaseUsTrade {
  Q_OBJECT

public:
  explicit TdlgTransTransferSettleUsTrade(const TTransDialogArgs& args);

  static QString DefaultTransName();
  static QString ConfirmPrompt();
};

}  // namespace salvent
