#pragma once

#include <QLineEdit>

#include "ui/transactions/frames/TransElemBuySellFrame.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"

namespace salvent {

/// The price with the security's accrued interest beside it.
class TfrmTransElemPrice : public TfrmTransElemPriceBase {
  Q_OBJECT

public:
  explicit TfrmTransElemPrice(QWidget* owner);

  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

protected:
  QLabel* Label1 = Add<QLabel>("Label1", "/");
  QLineEdit* edAccruedInt = Add<QLineEdit>("edAccruedInt");
};

/// The price with the best bid, the best offer and the last price beside it, each of which a click copies into it.
class TfrmTransElemPriceA : public TfrmTransElemPriceBaseA {
  Q_OBJECT

public:
  explicit TfrmTransElemPriceA(QWidget* owner);

  bool HidePriceInfo() const { return fHidePriceInfo; }
  void SetHidePriceInfo(bool hide);

  void InitializeColors() override;
  void InitializeControls() override;

protected:
  void RefreshPriceInfo() override;
  /// Shows one price of the security's row, or hides the text.
  virtual void ShowPrice(const TVynRecord* secRow, QLabel* text, const QString& column);
  /// Copies the text's price into the price edit on a click.
  void MakePriceLink(QLabel* text);
  void UpdateVisible();

  QLabel* lbBid = Add<QLabel>("lbBid");
  QLabel* lbOffer = Add<QLabel>("lbOffer");
  QLabel* lbLast = Add<QLabel>("lbLast");
  /// The captions of the bid and the offer.
  QLabel* Display = Add<QLabel>("Display", "Bid");
  QLabel* OfferCaption = Add<QLabel>("OfferCaption", "Offer");
  QLabel* Last = Add<QLabel>("Last", "Last");
  /// The quotes with their captions, for the layout.
  TLayoutItem Quotes();

private:
  bool fHidePriceInfo = false;
};

/// Shows the security's settlement price.
class TfrmTransElemMktPrice : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemMktPrice(QWidget* owner);

  void InitializeControls() override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

protected:
  QLabel* MarketPrice = Add<QLabel>("MarketPrice", "Settlement price:");
  QLabel* lbMktPrice = Add<QLabel>("lbMktPrice", "-");
};

/// The direction of a transfer of money: credit or debit.
class TfrmTransElemCreditDebit : public TfrmTransElemBuySell {
  Q_OBJECT

public:
  explicit TfrmTransElemCreditDebit(QWidget* owner);
};

}  // namespace salvent
