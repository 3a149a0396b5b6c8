#pragma once

#include <QFont>
#include <QStringList>

namespace salvent {

/// Chooses the font of every control that sets none, from the switches "FontFamily" and "FontSize" and what is
/// installed.
class TDefaultFont {
public:
  explicit TDefaultFont(const QStringList& installedFamilies);

  const QString& GetDefaultFontFamilyName() const { return fFamily; }
  /// In units of 1/96 inch, as are all font sizes in settings and on the command line.
  float GetDefaultFontSize() const { return fSize; }
  QFont Font() const;

private:
  QString fFamily;
  float fSize;
};

/// Sets a size given in units of 1/96 inch.
void SetFontSize(QFont& font, double size);
double FontSize(const QFont& font);

/// The sizes in points that the style schemes offer; a font outside them, as a damaged file may hold, takes
/// seconds to draw or can't be read.
constexpr int LeastPointSize = 4;
constexpr int LargestPointSize = 72;
/// Brings a font of a stored file within those sizes, whether it is sized in points or in pixels.
void KeepSchemeSize(QFont& font);

}  // namespace salvent
