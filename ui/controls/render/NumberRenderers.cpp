#include "ui/controls/render/NumberRenderers.h"

#include <QFontInfo>
#include <QPainter>

#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "store/VynData.h"
#include "ui/controls/render/ColorOps.h"
#include "ui/controls/render/RenderHost.h"

namespace salvent {
namespace {

constexpr QRgb PlusColor = 0xFF006600;
constexpr QRgb MinusColor = 0xFFDF0029;

QString HintLine(const QString& name, TFixed value) {
  return Format("%s: %s", TranslateConst(name), FixedToStr(value, FormatSettings(), true));
}

/// In a font one size smaller than the cell's, and only if it fits.
void DrawPercentage(TCellCanvas& canvas, const QRect& room, int percent, QRgb color) {
  QFont font = canvas.Font;
  font.setPixelSize(std::max(QFontInfo(font).pixelSize() - 1, 1));
  const QString text = QString::number(percent) + u'%';
  if (QFontMetrics(font).horizontalAdvance(text) > room.width()) return;
  canvas.Painter.save();
  canvas.Painter.setFont(font);
  canvas.Painter.setPen(QColor(color));
  canvas.Painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, text);
  canvas.Painter.restore();
}

}  // namespace

bool TPlusMinusRenderer::Format(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect&) {
  if (const double value = row->AsDouble(column); value != 0) {
    canvas.Stroke = Emphasize(canvas.Fill, value > 0 ? PlusColor : MinusColor);
  }
  return true;
}

bool TPriceUpDownRenderer::Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) {
  const double delta = row->AsDouble(fDeltaColumn.get());
  if (delta == 0 || row->GetIsNullC(column)) return false;
  const int indent = rect.width() - TextWidth(canvas, row->Format(column)) - Gap - ImageSize;
  if (indent < 0) return false;
  QRect box = rect.adjusted(indent, 0, 0, 0);
  DrawImage(canvas, box, delta > 0 ? riPriceUp : riPriceDown);
  rect.adjust(indent + ImageSize, 0, 0, 0);
  return false;
}

QString TQuantityRenderer::GetHint(const TVynColumn* column, const TVynRecord* row) {
  const TKelmaIface* market = !fNoHint && RenderHost() ? RenderHost()->TradingInterface() : nullptr;
  const TVynRecord* security = market && market->SecuritiesTable ? market->FindSecurity(row) : nullptr;
  if (!security) return {};
  const TFixed lot = market->SecuritiesTable->LotSize(security);
  QString hint = HintLine("RendererLotSize", lot);
  if (!row->GetIsNullC(column)) hint += "\r\n" + HintLine("RendererPreciseQty", row->AsFixed(column) * lot);
  return hint;
}

TBalanceRenderer::TBalanceRenderer(TVynTable* table, TVynColumn* total, bool noHint)
    : TQuantityRenderer(noHint), fTotalColumn(total), fHiddenColumn(table->Columns().Find("HIDDEN")) {}

bool TBalanceRenderer::Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) {
  if (!fTotalColumn || row->GetIsNullC(fTotalColumn)) return false;
  const __int128 value = row->AsInt64(column);
  const __int128 total = __int128{row->AsInt64(fTotalColumn.get())} + row->AsInt64(fHiddenColumn.get());
  if (value <= 0 || total < value) return false;

  const auto [barColor, textColor] = ContrastColors(canvas.Fill);
  QRect bar = rect;
  bar.setWidth(static_cast<int>(rect.width() * value / total));
  canvas.Painter.fillRect(bar, QColor(barColor));

  bar.setWidth(std::min(bar.width(), rect.width() - TextWidth(canvas, row->Format(column)) - Gap));
  DrawPercentage(canvas, bar.adjusted(1, 0, 0, 0), static_cast<int>((value * 100 + total / 2) / total), textColor);
  return false;
}

}  // namespace salvent
