#pragma once

#include <QRgb>

// The results are opaque.
namespace salvent {

/// From 0 to 255.
int Luminance(QRgb color);
/// Brightens the colour in proportion to its luminance.
QRgb Enlight(QRgb color, double factor);
/// The text colour, brightened where it would be hard to read on the background.
QRgb Emphasize(QRgb background, QRgb color);

/// A lighter and a darker shade of a colour; the first is the one that stands out against it.
struct TContrastColors {
  QRgb First;
  QRgb Second;
};
TContrastColors ContrastColors(QRgb color);

}  // namespace salvent
