#pragma once

#include <QRgb>

namespace salvent {

struct THSVColor {
  double H = 0;  ///< Degrees, from 0 up to 360.
  double S = 0;  ///< 0 to 1.
  double V = 0;  ///< 0 to 255.
};

THSVColor RGBToHSV(QRgb color);
/// The result's alpha is 0.
QRgb HSVToRGB(const THSVColor& color);

/// The opaque colour with its saturation multiplied by the factor, up to full saturation.
QRgb Saturate(QRgb color, double factor);

}  // namespace salvent
