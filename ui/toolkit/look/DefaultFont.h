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

}  // namespace salvent
