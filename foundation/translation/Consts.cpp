#include "foundation/translation/Consts.h"

#include <utility>

#include "foundation/translation/Translator.h"

namespace salvent {

TConsts::TConsts(QString section, std::span<const TDefault> defaults) : fSection(std::move(section)) {
  for (const auto& [name, english] : defaults) SetValue(name, english);
}

QString TConsts::GetValue(const QString& name) const {
  const auto found = fItems.find(name);
  return Translator().Translate(fSection, name, found == fItems.end() ? QString() : found->second);
}

void TConsts::SetValue(const QString& name, const QString& english) {
  if (english.isEmpty()) {
    fItems.erase(name);
  } else {
    fItems[name] = english;
  }
}

}  // namespace salvent
