#include "ui/toolkit/helpers/Colors.h"

#include <algorithm>

#include "platform/Checked.h"

namespace salvent {
namespace {

int ToByte(double value) {
  return static_cast<int>(std::clamp<std::int64_t>(Round(value), 0, 255));
}

}  // namespace

THSVColor RGBToHSV(QRgb color) {
  const double red = qRed(color), green = qGreen(color), blue = qBlue(color);
  const auto [min, max] = std::minmax({red, green, blue});
  if (max == min) return {0, 0, max};

  const double range = max - min;
  double sector = (red - green) / range + 4;
  if (red == max) {
    sector = (green - blue) / range;
  } else if (green == max) {
    sector = (blue - red) / range + 2;
  }
  return {sector * 60 + (sector < 0 ? 360 : 0), range / max, max};
}

QRgb HSVToRGB(const THSVColor& color) {
  const int v = ToByte(color.V);
  if (color.S <= 0) return qRgba(v, v, v, 0);

  const auto hue = static_cast<int>((Round(color.H) % 360 + 360) % 360);
  const int sector = hue / 60;
  const double fraction = hue / 60.0 - sector;
  const int p = ToByte((1 - color.S) * color.V);
  const int q = ToByte((1 - color.S * fraction) * color.V);
  const int t = ToByte((1 - (1 - fraction) * color.S) * color.V);
  const QRgb bySector[] = {qRgba(v, t, p, 0), qRgba(q, v, p, 0), qRgba(p, v, t, 0),
                           qRgba(p, q, v, 0), qRgba(t, p, v, 0), qRgba(v, p, q, 0)};
  return bySector[sector];
}

QRgb Saturate(QRgb color, double factor) {
  THSVColor hsv = RGBToHSV(color);
  hsv.S = std::min(1.0, hsv.S * factor);
  return HSVToRGB(hsv) | 0xFF000000;
}

}  // namespace salvent
