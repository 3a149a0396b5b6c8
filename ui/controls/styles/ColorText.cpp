#include "ui/controls/styles/ColorText.h"

#include <algorithm>
#include <optional>

#include <QColor>
#include <QHash>

#include "foundation/translation/Texts.h"
#include "platform/Exceptions.h"

namespace salvent {
namespace {

constexpr QRgb Opaque = 0xFF000000;

/// Those names with "cl" that aren't standard colours, the system's among them.
const QHash<QString, QRgb>& ClassicColors() {
  static const QHash<QString, QRgb> colors{
      {"moneygreen", 0xC0DCC0},    {"skyblue", 0xA6CAF0},        {"cream", 0xFFFBF0},
      {"medgray", 0xA0A0A4},       {"ltgray", 0xC0C0C0},         {"dkgray", 0x808080},
      {"window", 0xFFFFFF},        {"windowtext", 0x000000},     {"windowframe", 0x646464},
      {"btnface", 0xF0F0F0},       {"btntext", 0x000000},        {"btnshadow", 0xA0A0A0},
      {"btnhighlight", 0xFFFFFF},  {"highlight", 0x0078D7},      {"highlighttext", 0xFFFFFF},
      {"graytext", 0x6D6D6D},      {"hotlight", 0x0066CC},       {"infobk", 0xFFFFE1},
      {"infotext", 0x000000},      {"menu", 0xF0F0F0},           {"menutext", 0x000000},
      {"activecaption", 0x99B4D1}, {"captiontext", 0x000000},    {"inactivecaption", 0xBFCDDB},
      {"activeborder", 0xB4B4B4},  {"inactiveborder", 0xF4F7FC}, {"inactivecaptiontext", 0x000000},
      {"appworkspace", 0xABABAB},  {"background", 0x000000},     {"scrollbar", 0xC8C8C8},
      {"3dlight", 0xE3E3E3},       {"3ddkshadow", 0x696969},
  };
  return colors;
}

std::optional<QRgb> FromName(const QString& name) {
  if (name == "null") return 0;
  if (name.startsWith("cl") && ClassicColors().contains(name.mid(2))) return Opaque | ClassicColors()[name.mid(2)];
  for (const QString prefix : {"", "cl", "cla"}) {
    const QString bare = name.mid(prefix.size());
    if (name.startsWith(prefix) && QColor::colorNames().contains(bare)) return QColor(bare).rgba();
  }
  return std::nullopt;
}

std::optional<QRgb> FromNumber(const QString& text) {
  if (text.startsWith(u'#') && (text.size() == 4 || text.size() == 7)) {
    const QColor color(text);
    return color.isValid() ? std::optional(color.rgba()) : std::nullopt;
  }
  const bool alphaForm = text.startsWith(u'#') || text.startsWith(u'x');
  bool valid = false;
  const qint64 number = alphaForm || text.startsWith(u'$') ? text.mid(1).toLongLong(&valid, 16)
                                                           : text.toLongLong(&valid, text.startsWith("0x") ? 16 : 10);
  if (!valid || number < INT_MIN || number > UINT_MAX) return std::nullopt;
  const auto bits = static_cast<QRgb>(number);
  return alphaForm ? bits : qRgb(qBlue(bits), qGreen(bits), qRed(bits));
}

}  // namespace

std::vector<QRgb> StandardColors() {
  std::vector<QRgb> colors;
  for (const QString& name : QColor::colorNames()) {
    const QRgb color = QColor(name).rgba();
    if (color != 0 && std::ranges::find(colors, color) == colors.end()) colors.push_back(color);
  }
  return colors;
}

QString ColorToString(QRgb color) {
  if (color == 0) return "Null";
  for (const QString& name : QColor::colorNames()) {
    if (QColor(name).rgba() == color) return name.front().toUpper() + name.mid(1);
  }
  return QColor::fromRgba(color).name(QColor::HexArgb).toUpper();
}

QString ColorCaption(QRgb color) {
  const QString name = ColorToString(color);
  // The section names each colour by its name in lower case, as "darkseagreen".
  return name.startsWith(u'#') ? name : Translate("Colors", name.toLower(), name);
}

QRgb StringToColor(const QString& text) {
  const QString plain = text.trimmed().toLower();
  if (const auto color = FromName(plain)) return *color;
  if (const auto color = FromNumber(plain)) return *color;
  throw EConvertError(QString("'%1' is not a valid color").arg(text));
}

}  // namespace salvent
