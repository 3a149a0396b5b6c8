#pragma once

#include <span>

#include <QString>

#include "foundation/translation/TextStore.h"

namespace salvent {

/// A table of English texts that are looked up by name and translated from one section.
/// A text whose name is known where it is used is simpler declared as a `TText`.
class TConsts {
public:
  struct TDefault {
    const char* name;
    const char* english;
  };

  explicit TConsts(QString section, std::span<const TDefault> defaults = {});

  /// The table of the section "Consts", which `TranslateConst` reads.
  static TConsts& Instance();

  /// The translation, else the registered text, else an empty text.
  QString GetValue(const QString& name) const;
  /// Registers or replaces an English text; an empty one removes the name.
  void SetValue(const QString& name, const QString& english);

private:
  QString fSection;
  TKelmaTranslateSection fItems;
};

}  // namespace salvent
