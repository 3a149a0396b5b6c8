#include "edition/tables/RowColors.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "store/VynData.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/look/Look.h"

namespace salvent {
namespace {

constexpr QRgb BuyTint = 0xFFE3F6E3;
constexpr QRgb SellTint = 0xFFFDE6E6;
constexpr QRgb OwnBack = 0xFFFFFF99;
constexpr QRgb CancelledBack = 0xFFE4E6EB;

// A table of another module gets its colours after its texts have been translated, so they come translated.
constexpr TText BuyRows{"RowColors", "Buy", "Buy"};
constexpr TText SellRows{"RowColors", "Sell", "Sell"};

/// The null character for a table without that column.
QChar CharOf(const TVynCell& cell, const char* column) {
  const TVynRecord* row = cell.Record();
  return row ? row->AsChar(column, QChar()) : QChar();
}

/// Entered by the user of the session, not by a colleague of the same firm.
bool IsOwn(const TVynCell& cell) {
  const TVynRecord* row = cell.Record();
  const TVynColumn* user = row ? row->Table()->Columns().Find("USERID") : nullptr;
  return user && ShellServices().UlmarManager().Principal().IsOwnUser(row->AsString(user));
}

}  // namespace

std::vector<TKelmaColorsInfo> SideColors() {
  return {{.name = "Buy", .caption = BuyRows(), .fore = PositiveColor},
          {.name = "Sell", .caption = SellRows(), .fore = NegativeColor}};
}

std::vector<TKelmaColorsInfo> BookColors() {
  return {{.name = "Buy", .back = BuyTint, .fore = PositiveColor},
          {.name = "Sell", .back = SellTint, .fore = NegativeColor}};
}

void BookSideText(TVynGridColumn* column, TVynRecord*, QString& text) {
  if (!column || !column->Mapping().endsWith("BUYSELL", Qt::CaseInsensitive) || text.size() != 1) return;
  const TVynTable* sides =
      HasShellServices() ? ShellServices().UlmarManager().Store().Tables().Find("ENUM_BUYSELL") : nullptr;
  const TVynRecord* side = sides ? sides->Records().Find({text}) : nullptr;
  if (side) text = side->AsString("TEXT");
}

void FormatSide(const TVynCell& cell) {
  const QChar side = CharOf(cell, "BUYSELL");
  if (side == u'B' || side == u'S') cell.ApplyColors(side == u'B' ? "Buy" : "Sell");
}

std::vector<TKelmaColorsInfo> OrderColors() {
  std::vector<TKelmaColorsInfo> colors = SideColors();
  colors.push_back({.name = "ActiveBuy", .caption = "Active Buy", .back = BuyTint});
  colors.push_back({.name = "ActiveSell", .caption = "Active Sell", .back = SellTint});
  colors.push_back({.name = "Withdrawn", .fore = SecondaryTextColor});
  colors.push_back({.name = "Own", .caption = "Own Orders", .back = OwnBack});
  return colors;
}

void FormatOrder(const TVynCell& cell) {
  const QChar status = CharOf(cell, "STATUS");
  if (status == u'O') {
    cell.ApplyColors(CharOf(cell, "BUYSELL") == u'B' ? "ActiveBuy" : "ActiveSell");
  } else if (status == u'M') {
    FormatSide(cell);
  } else {
    cell.ApplyColors("Withdrawn");
  }
  if (IsOwn(cell)) cell.ApplyColors("Own");
}

std::vector<TKelmaColorsInfo> TradeColors() {
  std::vector<TKelmaColorsInfo> colors = SideColors();
  colors.push_back({.name = "Own", .caption = "Own Trades", .back = OwnBack});
  colors.push_back(
      {.name = "Cancelled", .caption = "Cancelled Trades", .back = CancelledBack, .fore = SecondaryTextColor});
  return colors;
}

void FormatTrade(const TVynCell& cell) {
  FormatSide(cell);
  if (IsOwn(cell)) cell.ApplyColors("Own");
  // Grey and struck through, own or not, so that a cancelled trade can't be taken for one that holds.
  if (CharOf(cell, "CANCELLED") == u'Y') {
    cell.ApplyColors("Cancelled");
    cell.Canvas.Font.setStrikeOut(true);
  }
}

std::vector<TKelmaColorsInfo> StatusColors() {
  return {{.name = "Suspended", .back = SellTint}};
}

void FormatStatus(const TVynCell& cell) {
  if (CharOf(cell, "STATUS") == u'S') cell.ApplyColors("Suspended");
}

}  // namespace salvent
