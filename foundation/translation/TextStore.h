#pragma once

#include <map>

#include <QString>
#include <QStringView>

#include "platform/Text.h"

namespace salvent {

/// The texts of one section by key, in key order. A key keeps the spelling that it was first given.
using TKelmaTranslateSection = std::map<QString, QString, TextLess>;

/// The texts of the current language, merged from INI-like sources. Names ignore ASCII letter case.
class TKelmaTranslateSections {
public:
  /// Merges the lines of one source; its keys replace those merged before.
  void SetStrings(QStringView lines);
  void Clear() { fSections.clear(); }

  const TKelmaTranslateSection* FindSection(const QString& name) const;
  const QString* Find(const QString& section, const QString& key) const;
  QString ReadString(const QString& section, const QString& key, const QString& fallback) const;

  /// Stores the text and returns the one it replaced, empty for a new key.
  QString ReplaceString(const QString& section, const QString& key, const QString& text);
  void Delete(const QString& section, const QString& key);

private:
  std::map<QString, TKelmaTranslateSection, TextLess> fSections;
};

}  // namespace salvent
