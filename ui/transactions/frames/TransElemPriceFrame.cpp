#include "ui/transactions/frames/TransElemPriceFrame.h"

#include "engine/UlmarManager.h"
#include "foundation/utils/Utils.h"
#include "store/VynData.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/ClickableText.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr char BidHint[] = "Best bid price\nClick to fill Price field with this value";
constexpr char OfferHint[] = "Best offer price\nClick to fill Price field with this value";
constexpr char LastHint[] = "Last trade price\nClick to fill Price field with this value";

}  // namespace

TfrmTransElemPrice::TfrmTransElemPrice(QWidget* owner) : TfrmTransElemPriceBase(owner) {
  Price->setText("Price / AccruedInt:");
  PercentPricePrompt = "Price,% / AccruedInt:";
  edAccruedInt->setReadOnly(true);
  edAccruedInt->setEnabled(false);
  LayOut(Row{Label1, Width(edAccruedInt, 8)});
}

void TfrmTransElemPrice::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmTransElemPriceBase::SecurityChanged(secRow, orderMethods);
  const TVynColumn* accrued = secRow ? FindColumn(secRow->Table(), "ACCRUEDINT") : nullptr;
  edAccruedInt->setText(accrued ? secRow->AsString(accrued) : QString());
}

TfrmTransElemPriceA::TfrmTransElemPriceA(QWidget* owner) : TfrmTransElemPriceBaseA(owner) {
  const std::pair<QLabel*, const char*> quotes[] = {{lbBid, BidHint}, {lbOffer, OfferHint}, {lbLast, LastHint}};
  for (const auto [text, hint] : quotes) {
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text->setToolTip(hint);
    MakePriceLink(text);
  }
  SetLayout(Column{Field(Price, Row{Width(edPrice, 12), Space(), Quotes()}), Field(nullptr, Accrued)});
}

TLayoutItem TfrmTransElemPriceA::Quotes() {
  return Aligned(Grid{{MinWidth(lbBid, 9), Display}, {lbOffer, OfferCaption}, {lbLast, Last}}, Qt::AlignTop);
}

void TfrmTransElemPriceA::MakePriceLink(QLabel* text) {
  MakeClickable(
      text, [this, text] { edPrice->SetText(CleanNumericString(text->text())); },
      [this] { return edPrice->isEnabled(); });
}

void TfrmTransElemPriceA::SetHidePriceInfo(bool hide) {
  if (std::exchange(fHidePriceInfo, hide) != hide) UpdateVisible();
}

void TfrmTransElemPriceA::InitializeColors() {
  TfrmTransElemPriceBaseA::InitializeColors();
  for (QWidget* caption : std::initializer_list<QWidget*>{Display, OfferCaption, Last}) {
    SetTextColor(caption, InfoFontColor());
  }
}

void TfrmTransElemPriceA::InitializeControls() {
  for (QLabel* text : {lbBid, lbOffer, lbLast}) SetTextColor(text, NavyColor);
  TfrmTransElemPriceBaseA::InitializeControls();
}

void TfrmTransElemPriceA::RefreshPriceInfo() {
  UpdateVisible();
  TfrmTransElemPriceBaseA::RefreshPriceInfo();
}

void TfrmTransElemPriceA::UpdateVisible() {
  for (QWidget* caption : std::initializer_list<QWidget*>{Display, OfferCaption, Last})
    caption->setVisible(!fHidePriceInfo);
  const TVynRecord* secRow = Dialog()->CurrentSecRow();
  ShowPrice(secRow, lbBid, "BID");
  ShowPrice(secRow, lbOffer, "OFFER");
  ShowPrice(secRow, lbLast, "LAST");
}

void TfrmTransElemPriceA::ShowPrice(const TVynRecord* secRow, QLabel* text, const QString& column) {
  const TVynColumn* field = secRow ? FindColumn(secRow->Table(), column) : nullptr;
  if (fHidePriceInfo || !field || secRow->GetIsNullC(field)) return text->hide();
  const double price = secRow->AsDouble(field);
  text->setText(OnFormatPrices(secRow, {&price, 1}));
  text->show();
}

TfrmTransElemMktPrice::TfrmTransElemMktPrice(QWidget* owner) : TfrmBaseTransElem(owner) {
  lbMktPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SetLayout(Field(MarketPrice, MinWidth(lbMktPrice, 12)));
}

void TfrmTransElemMktPrice::InitializeControls() {
  SetBold(lbMktPrice);
  TfrmBaseTransElem::InitializeControls();
}

void TfrmTransElemMktPrice::SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) {
  TfrmBaseTransElem::SecurityChanged(secRow, orderMethods);
  const TVynColumn* price = secRow ? FindColumn(secRow->Table(), "MARKETPRICE") : nullptr;
  lbMktPrice->setText(
      price && !secRow->GetIsNullC(price)
          ? Dialog()->Manager()->FormatPrice(secRow->AsDouble(price), Dialog()->CurrentBoard(), Dialog()->CurrentSec())
          : QString("-"));
}

TfrmTransElemCreditDebit::TfrmTransElemCreditDebit(QWidget* owner) : TfrmTransElemBuySell(owner) {
  OptionBuy->setText("Credit");
  OptionSell->setText("Debit");
}

}  // namespace salvent
