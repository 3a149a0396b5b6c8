#include "engine/model/KelmaEnum.h"

#include <algorithm>

#include <QStringList>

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

namespace {

/// The bit of a constant written as a hexadecimal number, or 0.
std::uint64_t BitOf(const TKelmaEnumConst& constant) {
  if (!constant.Id.startsWith("0x", Qt::CaseInsensitive)) return 0;
  bool valid = false;
  const std::uint64_t bit = constant.Id.mid(2).toULongLong(&valid, 16);
  return valid ? bit : 0;
}

}  // namespace

bool TKelmaEnumType::NamesBits() const {
  return !fConsts.empty() &&
         std::ranges::all_of(fConsts, [](const TKelmaEnumConst& constant) { return BitOf(constant) != 0; });
}

QString BitNames(const std::vector<TKelmaEnumConst>& constants, std::uint64_t value) {
  QStringList names;
  std::uint64_t named = 0;
  for (const TKelmaEnumConst& constant : constants) {
    const std::uint64_t bit = BitOf(constant);
    if (bit == 0 || (value & bit) != bit) continue;
    names << constant.Caption;
    named |= bit;
  }
  if (const std::uint64_t rest = value & ~named; rest != 0) names << "0x" + QString::number(rest, 16).toUpper();
  return names.join(", ");
}

QString TKelmaEnumType::SimpleName() const {
  const bool prefixed = Name.size() >= 2 && Name[0] == u'T' && Name[1] >= u'A' && Name[1] <= u'Z';
  return prefixed ? Name.mid(1) : Name;
}

QString TKelmaEnumType::VynName() const {
  return "ENUM_" + UpperCase(SimpleName());
}

}  // namespace salvent
