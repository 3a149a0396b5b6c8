#pragma once

#include <QRect>

#include "ui/controls/render/VynRender.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {

/// A renderer that changes nothing, with the tools that its descendants share.
class TBaseRenderer : public IVynRender {
public:
  void Adjust(int& /*width*/) override {}
  bool Format(TCellCanvas&, const TVynColumn*, const TVynRecord*, QRect&) override { return true; }
  bool Render(TCellCanvas&, const TVynColumn*, const TVynRecord*, QRect&) override { return false; }

protected:
  static constexpr int ImageSize = TImageList::ImageSize;
  /// Between an image and the text.
  static constexpr int Gap = 4;
  /// Of a column that shows only a mark or a colour.
  static constexpr int MarkColumnWidth = 50;

  /// Draws one of RenderImages() at an end of the rectangle, if it fits, and takes its room out of the rectangle.
  /// A negative index only takes the room.
  static void DrawImage(TCellCanvas& canvas, QRect& rect, int index, bool rightAlign = false);
  static int TextWidth(const TCellCanvas& canvas, const QString& text);

  /// The column that holds the code of what a cell shows: a lookup's key, else the table's "ID". Null without either.
  static const TVynColumn* FindKeyColumn(const TVynColumn* column, const TVynRecord* row);
  /// Throws NameNotFound instead.
  static const TVynColumn* KeyColumn(const TVynColumn* column, const TVynRecord* row);
};

/// Draws an image before, or after, the text.
class TImageRenderer : public TBaseRenderer {
public:
  void Adjust(int& width) override { width += ImageSize + Gap; }
  bool Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) override;

  /// A number in RenderImages(), or -1.
  virtual int GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const = 0;

  bool RightAlign = false;
};

}  // namespace salvent
