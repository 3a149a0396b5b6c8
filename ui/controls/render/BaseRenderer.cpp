#include "ui/controls/render/BaseRenderer.h"

#include <QFontMetrics>

#include "store/VynData.h"

namespace salvent {

void TBaseRenderer::DrawImage(TCellCanvas& canvas, QRect& rect, int index, bool rightAlign) {
  // An image may be squeezed by one pixel.
  const int width = std::min(ImageSize, rect.width());
  if (width < ImageSize - 1) return;
  const QRect box(rect.x() + (rightAlign ? rect.width() - width : 0), rect.y() + (rect.height() - ImageSize) / 2, width,
                  ImageSize);
  RenderImages().Draw(canvas.Painter, box, index);
  rect.adjust(rightAlign ? 0 : width + Gap, 0, rightAlign ? -width - Gap : 0, 0);
}

int TBaseRenderer::TextWidth(const TCellCanvas& canvas, const QString& text) {
  return QFontMetrics(canvas.Font).horizontalAdvance(text);
}

const TVynColumn* TBaseRenderer::FindKeyColumn(const TVynColumn* column, const TVynRecord* row) {
  return column->SourceField() ? column->SourceField() : row->Table()->Columns().Find("ID");
}

const TVynColumn* TBaseRenderer::KeyColumn(const TVynColumn* column, const TVynRecord* row) {
  return column->SourceField() ? column->SourceField() : row->Table()->Columns().GetName("ID");
}

bool TImageRenderer::Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) {
  DrawImage(canvas, rect, GetImageIndex(KeyColumn(column, row), row), RightAlign);
  return false;
}

}  // namespace salvent
