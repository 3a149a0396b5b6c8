#pragma once

#include <QString>

#include "foundation/translation/Translator.h"
#include "platform/FormatSettings.h"

namespace salvent {

/// Puts the program in a language while it lives, if given one, and then gives back the language that it found, with
/// the formats of numbers and dates that went with it: a return to English alone would leave English formats where the
/// process had none of a language yet.
class ScopedLanguage {
public:
  ScopedLanguage() : fLanguage(Translator().Language()), fFormats(FormatSettings()) {}
  explicit ScopedLanguage(const QString& language) : ScopedLanguage() { Translator().SetLanguage(language); }
  ~ScopedLanguage() {
    Translator().SetLanguage(fLanguage);
    FormatSettings() = fFormats;
  }
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
  QString fLanguage;
  TFormatSettings fFormats;
};

}  // namespace salvent
