#pragma once

#include "store/model/VynPointer.h"
#include "ui/controls/render/Formatters.h"

namespace salvent {

class TfrBrowseQuotes;

/// The word of a swap's direction: B buys the far leg and reads "Sell/Buy", S reads "Buy/Sell".
QString SwapDirectionText(QChar direction);

/// Shows a direction as its word, and a swap's as the words of its two legs.
class TBuySellFormatter : public TBaseFormatter {
public:
  /// `column` holds the direction's letter.
  TBuySellFormatter(TVynColumn* column, bool swap) : fColumn(column), fSwap(swap) {}

  QString Format(const TVynColumn* column, const TVynRecord* row, const Variant& value) override;

private:
  TVynPointer<TVynColumn> fColumn;
  bool fSwap;
};

/// Gives the text column of BUYSELL of a book's quotes the formatter, where the table has that column.
void SetBuySellFormatter(TVynTable& quotes, bool swap);

/// Captions a book's buy and sell columns "(B) …" and "(S) …", and a swap's by the directions of its two legs.
void SetSideCaptionFormats(TfrBrowseQuotes& book, bool swap);

}  // namespace salvent
