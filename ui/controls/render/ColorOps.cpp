#include "ui/controls/render/ColorOps.h"

#include <algorithm>

#include "platform/Checked.h"

namespace salvent {
namespace {

constexpr double RedWeight = 0.3;
constexpr double GreenWeight = 0.59;
constexpr double BlueWeight = 0.11;

template <class Change>
QRgb EachChannel(QRgb color, Change change) {
  return qRgb(change(qRed(color)), change(qGreen(color)), change(qBlue(color)));
}

}  // namespace

int Luminance(QRgb color) {
  return static_cast<int>(Round(RedWeight * qRed(color) + GreenWeight * qGreen(color) + BlueWeight * qBlue(color)));
}

QRgb Enlight(QRgb color, double factor) {
  const auto raise = [factor, luminance = Luminance(color)](int channel, double weight) {
    return std::min(channel + static_cast<int>(Round(factor * weight * luminance)), 255);
  };
  return qRgb(raise(qRed(color), RedWeight), raise(qGreen(color), GreenWeight), raise(qBlue(color), BlueWeight));
}

QRgb Emphasize(QRgb background, QRgb color) {
  const int back = Luminance(background);
  const int fore = Luminance(color);
  if (back <= 128) return Enlight(color, fore < back + 30 ? 3.0 : 0);
  return Enlight(color, fore + 30 > back ? 0.3 : 0);
}

TContrastColors ContrastColors(QRgb color) {
  const QRgb lighter = EachChannel(color, [](int channel) { return (channel + 255) / 2; });
  const QRgb darker = EachChannel(color, [](int channel) { return channel * 4 / 5; });
  const bool light = qBlue(color) > 192 || qGreen(color) > 192 || qRed(color) >= 192;
  return light ? TContrastColors{darker, lighter} : TContrastColors{lighter, darker};
}

}  // namespace salvent
