#include "ui/controls/basic/FontDialog.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <QFontDatabase>
#include <QFontDialog>

namespace salvent {
namespace {

/// The family's style nearest to the font's weight, of its slant. Qt's dialog looks a font up by the name of its
/// style alone, and a font that has none, as most do, would open on the family's first style: often Bold Italic.
QString StyleOf(const QFont& font) {
  const QString family = font.family();
  QString nearest;
  int distance = INT_MAX;
  for (const QString& style : QFontDatabase::styles(family)) {
    if (QFontDatabase::italic(family, style) != font.italic()) continue;
    const int apart = std::abs(QFontDatabase::weight(family, style) - font.weight());
    if (apart < distance) {
      distance = apart;
      nearest = style;
    }
  }
  return nearest;
}

}  // namespace

std::optional<QFont> ChooseFont(QWidget* parent, const QString& caption, const QFont& font) {
  QFont shown = font;
  if (shown.styleName().isEmpty()) shown.setStyleName(StyleOf(font));
  bool chosen = false;
  const QFont result = QFontDialog::getFont(&chosen, shown, parent, caption);
  return chosen ? std::optional(result) : std::nullopt;
}

}  // namespace salvent
