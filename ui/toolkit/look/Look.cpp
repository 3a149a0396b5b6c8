#include "ui/toolkit/look/Look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QToolTip>

#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/toolkit/look/DefaultFont.h"
#include "ui/toolkit/look/FlatStyle.h"
#include "ui/toolkit/look/FontConfiguration.h"

namespace salvent {
namespace {

QPalette LightPalette() {
  constexpr QRgb text = 0xFF1C2430;
  constexpr QRgb window = 0xFFF3F4F7;
  constexpr QRgb disabledText = 0xFF98A0AD;
  constexpr std::pair<QPalette::ColorRole, QRgb> colors[] = {
      {QPalette::Window, window},
      {QPalette::WindowText, text},
      {QPalette::Base, 0xFFFFFFFF},
      {QPalette::AlternateBase, 0xFFF6F8FB},
      {QPalette::Text, text},
      {QPalette::PlaceholderText, disabledText},
      {QPalette::Button, 0xFFFCFCFD},
      {QPalette::ButtonText, text},
      {QPalette::BrightText, 0xFFFFFFFF},
      {QPalette::Light, 0xFFFFFFFF},
      {QPalette::Midlight, 0xFFE6E9EE},
      {QPalette::Mid, 0xFFD0D5DD},
      {QPalette::Dark, 0xFFB0B8C4},
      {QPalette::Shadow, 0xFF7A8494},
      {QPalette::Highlight, AccentColor},
      {QPalette::HighlightedText, 0xFFFFFFFF},
      {QPalette::Link, AccentColor},
      {QPalette::LinkVisited, AccentColor},
      {QPalette::ToolTipBase, 0xFFFFFFFF},
      {QPalette::ToolTipText, text},
  };

  QPalette palette;
  for (const auto& [role, color] : colors) palette.setColor(role, color);
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Disabled, role, disabledText);
  }
  palette.setColor(QPalette::Disabled, QPalette::Base, window);
  palette.setColor(QPalette::Disabled, QPalette::Button, window);
  palette.setColor(QPalette::Disabled, QPalette::Highlight, palette.color(QPalette::Dark));
  return palette;
}

}  // namespace

void InstallLook() {
  QApplication::setStyle(new TFlatStyle);
  QApplication::setPalette(LightPalette());
  QToolTip::setPalette(QApplication::palette());
  AwaitFontConfiguration();
  QApplication::setFont(TDefaultFont(QFontDatabase::families()).Font());
  QApplication::setWindowIcon(LoadIcon("salvent"));
  WatchApplicationEvents();
}

}  // namespace salvent
