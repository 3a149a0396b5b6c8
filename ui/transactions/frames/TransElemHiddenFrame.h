#pragma once

#include <QLabel>

#include "foundation/translation/Texts.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemPriceBase;
class TfrmTransElemQtyBase;
class TfrmTransElemYield;

/// Edits the hidden part of an iceberg order, and shows the whole quantity in lots and in securities.
class TfrmTransElemHidden : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemHidden(QWidget* owner);

  /// Turns an existing order's balance into its visible and hidden quantities, for editing.
  static void UpdateOrderBalance(TVynParams& params);

  TfrmTransElemQtyBase* QtyFrame() const { return fQtyFrame; }
  void SetQtyFrame(TfrmTransElemQtyBase* frame);
  bool IsDisabled() const;
  void UpdateControls();

  TKelmaNumberEdit* HiddenEdit() const { return edHidden; }

  void InitializeColors() override;
  void UpdateEnabledState() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void BoardChanged(TVynRecord* boardRow) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

protected:
  QLabel* Hidden = Add<QLabel>("Hidden", "Hidden qty.:");
  TKelmaNumberEdit* edHidden = Add<TKelmaNumberEdit>("edHidden");
  QLabel* Total = Add<QLabel>("Total", "Total quantity:");

private:
  TfrmTransElemQtyBase* fQtyFrame = nullptr;
  TfrmBaseTransElem* fOrderValueFrame = nullptr;
  QString sTotalPrompt;
  bool fTotalVisible = true;
};

/// Edits an order's money value instead of its price or quantity: whichever is typed first disables the other.
class TfrmTransElemOrderValue : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemOrderValue(QWidget* owner);

  bool IsDisabled() const;
  TKelmaNumberEdit* ValueEdit() const { return edOrderValue; }

  void InitializeColors() override;
  void UpdateEnabledState() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void AfterDisplayParams() override;
  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  bool InputAccepted() const override;
  bool Validate(TVynParams& params) override;
  void BoardChanged(TVynRecord* boardRow) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

  QString ParamName = "ORDERVALUE";
  QString ValidationName = "VALUE";
  QString PercentValuePrompt;

protected:
  QLabel* OrderValue = Add<QLabel>("OrderValue", "Value:");
  TKelmaNumberEdit* edOrderValue = Add<TKelmaNumberEdit>("edOrderValue");
  QLabel* Currency = Add<QLabel>("Currency", "Currency: %s");

private:
  TfrmTransElemPriceBase* fPriceFrame = nullptr;
  TfrmTransElemYield* fYieldFrame = nullptr;
  TfrmTransElemQtyBase* fQtyFrame = nullptr;
  TfrmTransElemHidden* fHiddenFrame = nullptr;
  QString sMoneyValuePrompt;
  QString sCurrencyPrompt;
};

/// The caption of a value of a security quoted in percent of its face value.
inline constexpr TText ValueAndAccrued{"rsValueAndAccrued", "Value and AI:"};

}  // namespace salvent
