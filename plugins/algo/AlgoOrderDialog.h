#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include "market/accounts/OrderAccount.h"
#include "platform/DateTime.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/edits/TimeEdit.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/frames/TransElemPricePMLFrame.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"
#include "ui/transactions/frames/TransElemSecFrame.h"
#include "ui/transactions/frames/TransElemSettleInfoFrame.h"
#include "ui/transactions/frames/TransElemSwapFrames.h"
#include "ui/transactions/frames/TransElemTrdAccGroupFrame.h"
#include "ui/transactions/frames/TransElemValueFrame.h"
#include "ui/transactions/framework/BaseTEBuySellDialog.h"

namespace salvent {

/// Enters a TWAP order ("algo-packet") on the algo system: a total quantity of a security that the system slices into
/// child orders on the trading board over a window of time, either a number of them or one every so often, each
/// placed a little off its turn by the randomisation. The child orders are limit orders, at a limit price or at a
/// shift from the market's, or market orders. When the exchange asks to confirm the order, the user is asked, and on
/// yes the order goes again with FORCE=Y.
class TdlgTransAlgoOrder : public TdlgBaseTEBuySell {
  Q_OBJECT

public:
  explicit TdlgTransAlgoOrder(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "algo:ALGOORDER_TWAP"; }
  static QString ConfirmPrompt();
  /// The text of a refusal without "ERROR:" and then "ОШИБКА:" in front, and without the blanks around them.
  static QString StripPrefix(const QString& text);
  /// Whether a stored time of day is not later than that of `now`; false without a value, or for one that isn't a
  /// number.
  static bool TimeElapsed(const Variant& value, TDateTime now);
  /// How an order's price shift is given, null when it isn't. An order at a limit price has a blank, which the engine
  /// drops, so that the order's row has it empty.
  static QChar ShiftEntryType(const TVynParams& params);
  /// The account of the firm where orders name no client.
  static void BeforeExecute(TVynParams& params) { TOrderAccount::BeforeExecute(params); }

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void SecurityChanged(TVynRecord* secRow) override;

protected:
  /// Leaves the layout to the swap dialog.
  TdlgTransAlgoOrder(const TTransDialogArgs& args, bool swap);

  /// Whether a board of the algo session may be offered.
  virtual bool ShouldFilterBoard(const QString& /*board*/) const { return true; }
  /// Sets the elements up for the algo system; the swap dialog makes its changes first.
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  bool ValidateParams(TVynParams& params) override;
  void OnTransactionExecuted(TKelmaJob& job) override;
  /// Sends the order so that its answer is told even once the dialog has closed, as by its close button while the
  /// order was on its way: over the main window then, a refusal of a field with the dialog's name for the field.
  void DoExecute(const QString& transName, const TVynParams& params, bool multi) override;
  /// The limit price, which OK waits for while no price shift takes its place, and the number of orders.
  QWidget* EmptyRequiredBox() const override;
  void LayOut(const TLayoutItem& order);

  // The edition's own security and quantity elements where it has registered them.
  TfrmTransElemSec* frmSec = AddRegistered<TfrmTransElemSec>(*this, "frmSec", "TfrmTransElemSecC");
  TfrmTransElemTrdAccGroup* frmTrdAcc = Add<TfrmTransElemTrdAccGroup>("frmTrdAcc");
  TfrmTransElemFirm* frmTrdAccFirm = Add<TfrmTransElemFirm>("frmTrdAccFirm");
  TfrmTransElemPricePML* frmPrice = Add<TfrmTransElemPricePML>("frmPrice");
  TfrmTransElemQtyA* frmQty = AddRegistered<TfrmTransElemQtyA>(*this, "frmQty", "TfrmTransElemQtyC");

  QGroupBox* gbLinkedOrders = Add<QGroupBox>("gbLinkedOrders", " Linked orders ");
  QRadioButton* LinkedLimit = Add<QRadioButton>("LinkedLimit", "Limit");
  QRadioButton* LinkedMarket = Add<QRadioButton>("LinkedMarket", "Market");
  QLabel* ShiftType = Add<QLabel>("ShiftType", "Price shift type:");
  QComboBox* cbShiftType = Add<QComboBox>("cbShiftType");
  QLabel* ShiftValue = Add<QLabel>("ShiftValue", "Price shift value:");
  TKelmaNumberEdit* neShiftPrice = Add<TKelmaNumberEdit>("neShiftPrice");
  TKelmaNumberEdit* neShiftPercent = Add<TKelmaNumberEdit>("neShiftPercent");
  QGroupBox* gbWorkTime = Add<QGroupBox>("gbWorkTime", " Algorithm work time ");
  QLabel* FromTime = Add<QLabel>("FromTime", "From:");
  TTimeEdit* dtFrom = Add<TTimeEdit>("dtFrom");
  QCheckBox* FromNow = Add<QCheckBox>("FromNow", "From current time");
  QLabel* ToTime = Add<QLabel>("ToTime", "To:");
  TTimeEdit* dtTo = Add<TTimeEdit>("dtTo");
  QGroupBox* gbInterval = Add<QGroupBox>("gbInterval", " Interval parameters ");
  QComboBox* IntervalType = Add<QComboBox>("IntervalType");
  TTimeEdit* dtInterval = Add<TTimeEdit>("dtInterval");
  TKelmaNumberEdit* neOrderCount = Add<TKelmaNumberEdit>("neOrderCount");
  QGroupBox* gbRandomization = Add<QGroupBox>("gbRandomization", " Randomization coefficient ");
  QSlider* tbRandomCoef = Add<QSlider>("tbRandomCoef");
  QLabel* lbMin = Add<QLabel>("lbMin", "0");
  QLabel* lbMid = Add<QLabel>("lbMid");
  QLabel* lbMax = Add<QLabel>("lbMax", "1");
  TfrmTransElemValue* frmValue = Add<TfrmTransElemValue>("frmValue");
  TfrmTransElemSettleInfo* frmSettleInfo = Add<TfrmTransElemSettleInfo>("frmSettleInfo");

  bool IsSwap = false;

private:
  /// The box of the order's field that the exchange's refusal names in its reply's FIELD, which the practice exchange
  /// gives; null for another field or none, whose refusal is told as any other.
  QWidget* FieldBox(const QString& field) const;
  /// The box of the field where the dialog shows it, and the user may change it.
  QWidget* RefusedFieldBox(const QString& field) const;
  /// Takes the user to the box of the field that the exchange refused, its refusal in a note under it.
  void PointAtRefusedField(TKelmaJob& job);
  /// The trading system's clock, or the machine's before it is known.
  TDateTime SystemTime() const;
  bool LimitPriceGiven() const;
  /// Whether the child orders have a price: a limit price, a price shift, or the market's.
  bool Priced() const;
  /// Whether the child orders are numbered, or come one every so often.
  bool Counted() const;
  void IntervalTypeChange();
  void ShiftTypeChange();
  void UpdatePriceShift();
  void FromNowClick();
  /// The number of child orders given, 0 without one. The number that a time between orders makes is left to the
  /// exchange, which tells its own limit of child orders before the lots that they need.
  std::int64_t OrderCount() const;

  TOrderAccount Account;
};

/// The TWAP order of a swap: the swap's rate takes the place of the value, and what the swap does to the positions is
/// shown. Its child orders are limit orders.
class TdlgTransAlgoOrderSwap : public TdlgTransAlgoOrder {
  Q_OBJECT

public:
  explicit TdlgTransAlgoOrderSwap(const TTransDialogArgs& args);

protected:
  /// Neither the board of the swaps with the central bank nor that of the over-the-counter trades.
  bool ShouldFilterBoard(const QString& board) const override;
  void FormCreate() override;

private:
  TfrmTransElemSwapYield* frmYield = Add<TfrmTransElemSwapYield>("frmYield");
  TfrmTransElemPositionSWAP* frmPositionSWAP = Add<TfrmTransElemPositionSWAP>("frmPositionSWAP");
};

}  // namespace salvent
