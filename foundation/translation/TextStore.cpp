#include "foundation/translation/TextStore.h"

#include <utility>

namespace salvent {

void TKelmaTranslateSections::SetStrings(QStringView lines) {
  TKelmaTranslateSection* current = nullptr;
  for (const QString& rawLine : SplitLines(lines)) {
    const QString line = Trim(rawLine);
    if (line.startsWith(';')) continue;
    if (line.startsWith('[') && line.endsWith(']')) {
      current = &fSections[line.mid(1, line.size() - 2)];
    } else if (const qsizetype equals = line.indexOf('='); current && equals >= 0) {
      (*current)[Trim(line.left(equals))] = Trim(line.mid(equals + 1));
    }
  }
}

const TKelmaTranslateSection* TKelmaTranslateSections::FindSection(const QString& name) const {
  const auto found = fSections.find(name);
  return found == fSections.end() ? nullptr : &found->second;
}

const QString* TKelmaTranslateSections::Find(const QString& section, const QString& key) const {
  const TKelmaTranslateSection* texts = FindSection(section);
  if (!texts) return nullptr;
  const auto found = texts->find(key);
  return found == texts->end() ? nullptr : &found->second;
}

QString TKelmaTranslateSections::ReadString(const QString& section, const QString& key, const QString& fallback) const {
  const QString* text = Find(section, key);
  return text ? *text : fallback;
}

QString TKelmaTranslateSections::ReplaceString(const QString& section, const QString& key, const QString& text) {
  return std::exchange(fSections[section][key], text);
}

void TKelmaTranslateSections::Delete(const QString& section, const QString& key) {
  if (const auto found = fSections.find(section); found != fSections.end()) found->second.erase(key);
}

}  // namespace salvent
