#pragma once

#include <vector>

#include "ui/controls/actions/BrowseAction.h"

// Each list of colour sets goes with the handler below it.
namespace salvent {

/// Colours the text of a row by its direction.
std::vector<TKelmaColorsInfo> SideColors();
void FormatSide(const TVynCell& cell);

/// Tints the bids and the offers of a book; they go with FormatSide.
std::vector<TKelmaColorsInfo> BookColors();
/// Writes a book's side as the exchange names it in the user's language, in place of its letter.
void BookSideText(TVynGridColumn* column, TVynRecord* row, QString& text);

/// Tints an active order by its direction; a matched one only has its text coloured, and any other is grey. The
/// user's own orders stand out from the firm's on a back of their own.
std::vector<TKelmaColorsInfo> OrderColors();
void FormatOrder(const TVynCell& cell);

/// Colours a trade's text by its direction, and the user's own trades' back; a cancelled trade, own or not, is grey
/// and struck through.
std::vector<TKelmaColorsInfo> TradeColors();
void FormatTrade(const TVynCell& cell);

/// Marks what is suspended.
std::vector<TKelmaColorsInfo> StatusColors();
void FormatStatus(const TVynCell& cell);

}  // namespace salvent
