#pragma once

#include <QCheckBox>
#include <QLabel>

#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemMktLimit;
class TfrmTransElemPriceBase;

/// Shows the security's weighted average price, which a click copies into the price, and asks for an order at that
/// price outside the currency market. Only the box is ever disabled: the price stays clickable wherever the price's
/// box takes input.
class TfrmTransElemWaPrice : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemWaPrice(QWidget* owner);

  bool Checked() const { return WaPrice->isChecked(); }
  void UpdateWaPrice();

  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void SecurityModified() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;

protected:
  bool PriceEditable() const;

  QCheckBox* WaPrice = Add<QCheckBox>("WaPrice", "By WA price");
  QLabel* lbWaPrice = Add<QLabel>("lbWaPrice", "-");

private:
  TfrmTransElemMktLimit* fMarketLimitFrame = nullptr;
  TfrmTransElemPriceBase* fPriceFrame = nullptr;
  QString fStrWaPriceHint;
};

/// Sends the transaction without a price of its own, so that the counterparty's applies.
class TfrmTransElemByCpPrice : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemByCpPrice(QWidget* owner);

  bool Checked() const { return ByCpPrice->isChecked(); }

  void UpdateEnabledState() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void SecurityModified() override;

protected:
  void UpdateCaption();

  QCheckBox* ByCpPrice = Add<QCheckBox>("ByCpPrice", "Use counterparty price");

private:
  QString sOrigCaption;
};

/// The refund rate in percent; a rate of 0 is none.
class TfrmTransElemRefund : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemRefund(QWidget* owner);

  /// Drops a rate of "0".
  static void BeforeExecute(TVynParams& params);

  void InitializeColors() override;
  void InitializeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;

protected:
  QLabel* Refund = Add<QLabel>("Refund", "Refund rate,%:");
  TKelmaNumberEdit* edRefund = Add<TKelmaNumberEdit>("edRefund");
};

}  // namespace salvent
