#include "foundation/translation/Texts.h"

#include "foundation/translation/Consts.h"
#include "foundation/translation/Translator.h"

namespace salvent {

QString Translate(const QString& section, const QString& name, const QString& english) {
  return Translator().Translate(section, name, english);
}

QString TranslateConst(const QString& name) {
  return TConsts::Instance().GetValue(name);
}

}  // namespace salvent
