#include "ui/toolkit/look/DefaultFont.h"

#include <algorithm>
#include <cmath>

#include "platform/CommandLine.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {
namespace {

constexpr double PointsPerUnit = 72.0 / 96.0;
constexpr float UsualSize = 11.4F;
constexpr float SystemUiSize = 11.7F;
constexpr double LeastSize = 4;
constexpr double LargestSize = 72;

QString ChooseFamily(const QStringList& installed) {
  if (const auto given = FindCmdLineValue("FontFamily")) return *given;
  for (const QString wanted : {"Noto sans", "System-ui"}) {
    const auto found = std::ranges::find_if(installed, [&](const QString& name) { return SameText(name, wanted); });
    if (found != installed.end()) return *found;
  }
  return "sans-serif";
}

float ChooseSize(const QString& family) {
  if (const auto given = FindCmdLineValue("FontSize")) {
    // A size beyond those that a form can be laid out in, such as a mistyped 1200 or 0.1, is taken as the nearest that
    // it can.
    const double size = StrToFloatDef(*given, UsualSize);
    return size > 0 ? static_cast<float>(std::clamp(size, LeastSize, LargestSize)) : UsualSize;
  }
  return SameText(family, u"system-ui") ? SystemUiSize : UsualSize;
}

}  // namespace

TDefaultFont::TDefaultFont(const QStringList& installedFamilies)
    : fFamily(ChooseFamily(installedFamilies)), fSize(ChooseSize(fFamily)) {}

QFont TDefaultFont::Font() const {
  QFont font(fFamily);
  font.setStyleHint(QFont::SansSerif);
  SetFontSize(font, fSize);
  return font;
}

void SetFontSize(QFont& font, double size) {
  font.setPointSizeF(size * PointsPerUnit);
}

double FontSize(const QFont& font) {
  return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() / PointsPerUnit;
}

void KeepSchemeSize(QFont& font) {
  if (font.pointSizeF() > 0)
    font.setPointSizeF(std::clamp(font.pointSizeF(), 1.0 * LeastPointSize, 1.0 * LargestPointSize));
  if (font.pixelSize() > 0) {
    font.setPixelSize(std::clamp(font.pixelSize(), static_cast<int>(std::ceil(LeastPointSize / PointsPerUnit)),
                                 static_cast<int>(LargestPointSize / PointsPerUnit)));
  }
}

}  // namespace salvent
