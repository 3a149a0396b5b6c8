#pragma once

#include <QPoint>
#include <QRect>
#include <QRgb>

#include "platform/FlagSet.h"
#include "ui/controls/render/VynRender.h"

namespace salvent {

class TTavroGrid;

enum class TKelmaDrawPlace {
  kdpSpace,  ///< The part of the header that no column covers.
  kdpIndex,  ///< A cell.
};
using enum TKelmaDrawPlace;

enum class TKelmaDrawState {
  kdsHotOver,        ///< The mouse is over this header cell.
  kdsFocused,        ///< The focused cell of a grid that has the keyboard.
  kdsCurrent,        ///< In the focused row.
  kdsPressed,        ///< Shown as selected.
  kdsSkipRendering,  ///< Of a header cell: only its drop-down button.
};
using enum TKelmaDrawState;
using TKelmaDrawStates = FlagSet<TKelmaDrawState>;

/// The element of a grid that is to be painted.
struct TKelmaDrawInfo {
  TTavroGrid* Target = nullptr;
  TCellCanvas* Canvas = nullptr;
  TKelmaDrawPlace Place = kdpIndex;
  /// Column and row; -1 is the indicator column or the header row.
  QPoint Index = {};
  TKelmaDrawStates States = {};
};

/// Paints the elements of a grid.
class IKelmaPainter {
public:
  virtual ~IKelmaPainter() = default;
  virtual void Draw(const TKelmaDrawInfo& info, const QRect& rect) = 0;
  /// The font that the text of a cell is drawn in; row -1 is the header.
  virtual QFont TextFont(TTavroGrid& grid, QPoint cell) = 0;
};

/// `part` in `whole` of the first colour and the rest of the second. A true blend is opaque.
constexpr QRgb CombineColors(QRgb c1, QRgb c2, int part, int whole) {
  if (part <= 0 || whole <= 0) return c2;
  if (part >= whole) return c1;
  const auto blend = [=](int a, int b) { return part * a / whole + (whole - part) * b / whole; };
  return qRgb(blend(qRed(c1), qRed(c2)), blend(qGreen(c1), qGreen(c2)), blend(qBlue(c1), qBlue(c2)));
}

/// The average of each channel, alpha included.
constexpr QRgb MixColors(QRgb c1, QRgb c2) {
  return (c1 & c2) + ((c1 ^ c2) >> 1 & 0x7F7F7F7F);
}

}  // namespace salvent
