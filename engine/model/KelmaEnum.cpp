#include "engine/model/KelmaEnum.h"

#include <algorithm>

namespace salvent {

void TKelmaEnumType::Add(TKelmaEnumConst constant) {
  Indexed = Indexed || constant.Index >= 0;
  HasCaptions = HasCaptions || constant.Caption != constant.Description;
  MaxCaptionLength = std::max<int>(MaxCaptionLength, constant.Caption.size());
  MaxDescriptionLength = std::max<int>(MaxDescriptionLength, constant.Description.size());
  fConsts.push_back(std::move(constant));
}

void TKelmaEnumType::AddConst(const QString& text) {
  const QString id = Trim(text.left(Size));
  const QStringList texts = text.mid(qsizetype{Size} + 1).split(QChar());
  Add({.Id = id.isEmpty() ? " " : id,
       .Caption = texts.value(1, texts.first()),
       .Description = texts.first(),
       .Index = StrToIntDef(texts.value(2), -1)});
}

const TKelmaEnumConst* TKelmaEnumType::Find(const QString& value) const {
  const auto found = std::ranges::find(fConsts, value.isEmpty() ? QString(Size, u' ') : value, &TKelmaEnumConst::Id);
  return found == fConsts.end() ? nullptr : &*found;
}

QString TKelmaEnumType::SimpleName() const {
  const bool prefixed = Name.size() >= 2 && Name[0] == u'T' && Name[1] >= u'A' && Name[1] <= u'Z';
  return prefixed ? Name.mid(1) : Name;
}

QString TKelmaEnumType::VynName() const {
  return "ENUM_" + UpperCase(SimpleName());
}

}  // namespace salvent
