#include "edition/books/BuySellFormatter.h"

#include "foundation/translation/Texts.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "ui/tables/quotes/BrowseQuotes.h"

namespace salvent {
namespace {

constexpr TText SwapSell{"TurboOrder", "SwapSell", "Buy/Sell"};
constexpr TText SwapBuy{"TurboOrder", "SwapBuy", "Sell/Buy"};
constexpr TText BuyShortFormat{"BuyShortFormat", "(B) %s"};
constexpr TText SellShortFormat{"SellShortFormat", "(S) %s"};
constexpr TText SwapBuyShortFormat{"SwapBuyShortFormat", "(S/B) %s"};
constexpr TText SwapSellShortFormat{"SwapSellShortFormat", "(B/S) %s"};

}  // namespace

QString SwapDirectionText(QChar direction) {
  return direction == u'S' ? SwapSell() : SwapBuy();
}

QString TBuySellFormatter::Format(const TVynColumn* column, const TVynRecord* row, const Variant& value) {
  if (!fSwap || !row || !fColumn) return TBaseFormatter::Format(column, row, value);
  const QChar direction = row->AsChar(fColumn);
  return direction == u'B' || direction == u'S' ? SwapDirectionText(direction) : QString();
}

void SetBuySellFormatter(TVynTable& quotes, bool swap) {
  TVynColumn* text = quotes.Columns().Find("BUYSELL.TEXT");
  if (TVynColumn* direction = quotes.Columns().Find("BUYSELL"); text && direction)
    text->SetFormatter(std::make_shared<TBuySellFormatter>(direction, swap));
}

void SetSideCaptionFormats(TfrBrowseQuotes& book, bool swap) {
  book.BuyShortFormat = swap ? SwapBuyShortFormat() : BuyShortFormat();
  book.SellShortFormat = swap ? SwapSellShortFormat() : SellShortFormat();
}

}  // namespace salvent
