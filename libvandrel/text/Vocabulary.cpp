#include "libvandrel/text/Vocabulary.h"

#include <map>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Win1251.h"
#include "libvandrel/text/Texts.h"

namespace vandrel {
namespace {

struct TEntries {
  std::string English;
  std::string Russian;
  std::string Ukrainian;
};

using TEntryMap = std::map<std::string_view, TEntries>;

TEntryMap LoadEntries() {
  TEntryMap entries;
  for (const TLocalizationInfo& row : BuiltInTexts()) {
    entries[row.Code] = {FromUtf8(row.English), FromUtf8(row.Russian), FromUtf8(row.Ukrainian)};
  }
  return entries;
}

}  // namespace

std::string NormalizeLanguage(std::string_view language) {
  language = Trim(language);
  return language.empty() ? std::string() : UpperCase(language.substr(0, 1)) + LowerCase(language.substr(1));
}

const char* TVocabulary::Translate(const char* key) const {
  static const TEntryMap entries = LoadEntries();
  const auto found = entries.find(key);
  if (found == entries.end()) return key;
  if (fLang == "Russian") return found->second.Russian.c_str();
  if (fLang == "Ukrainian") return found->second.Ukrainian.c_str();
  return found->second.English.c_str();
}

const char* TVocabulary::GetQELErrorMsg(TQELResult result) const {
  if (result < QEL_IFACELOAD || result > QEL_OK) result = QEL_UNKNOWN;
  return Translate(Format("QEL_Error_%d", -result).c_str());
}

}  // namespace vandrel
