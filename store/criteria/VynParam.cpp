#include <algorithm>
#include <array>

#include "foundation/translation/Texts.h"
#include "platform/Text.h"
#include "store/criteria/VynParams.h"

namespace salvent {
namespace {

/// The relations after the signs, from "contains" on, read as words, in the terminal's language.
constexpr TText WordedRelations[] = {{"Vyn.Consts", "RelationContains", "contains"},
                                     {"Vyn.Consts", "RelationNotContains", "not contain"},
                                     {"Vyn.Consts", "RelationNull", "is null"},
                                     {"Vyn.Consts", "RelationNotNull", "not null"},
                                     {"Vyn.Consts", "RelationNullOrEqual", "equal or null"},
                                     {"Vyn.Consts", "RelationBetween", "between"}};

bool ContainsText(const Variant& whole, const Variant& part) {
  const QString wanted = part.ToString().toUpper();
  return !wanted.isEmpty() && whole.ToString().toUpper().contains(wanted);
}

}  // namespace

QString RelationName(TVynRelation relation) {
  static constexpr std::array Signs{"=", "<>", ">", ">=", "<", "<="};
  const auto index = static_cast<std::size_t>(relation);
  if (index < Signs.size()) return Signs[index];
  const std::size_t word = index - Signs.size();
  return word < std::size(WordedRelations) ? WordedRelations[word]() : QString();
}

void TVynParam::Assign(const TVynParam& source) {
  if (&source == this) return;
  Batch([&] {
    fName = source.fName;
    fAlias = source.fAlias;
    fOptions = source.fOptions;
    fVisible = source.fVisible;
    SetRelation(source.fRelation);
    Store(fValue, source.fValue);
    Store(fAddon, source.fAddon);
    SetItems(source.fItems);
    SetEnabled(source.fEnabled);
  });
}

void TVynParam::SetName(const QString& name) {
  fName = name;
  if (fAlias == fName) fAlias.clear();
}

void TVynParam::SetAlias(const QString& alias) {
  fAlias = alias == fName ? QString() : alias;
}

void TVynParam::SetValue(Variant value) {
  Batch([&] {
    if (value.IsArray()) {
      Clear();
      for (const Variant& item : value.Items()) AddItem(item);
      return;
    }
    SetItems({});
    Store(fValue, value.Type() == varDate ? Variant::Date(WithoutMilliseconds(value.ToDateTime())) : value);
  });
}

void TVynParam::SetAddon(const Variant& addon) {
  Store(fAddon, addon);
}

void TVynParam::SetItems(TVynValues items) {
  if (items.empty() && fItems.empty()) return;
  fItems = std::move(items);
  Changed();
}

void TVynParam::AddItem(Variant value, bool visible) {
  fItems.push_back({std::move(value), visible});
  Changed();
}

void TVynParam::Clear() {
  fValue = {};
  fAddon = {};
  fItems.clear();
  Changed();
}

void TVynParam::SetRelation(TVynRelation relation) {
  if (std::exchange(fRelation, relation) != relation) Changed();
}

void TVynParam::SetEnabled(bool enabled) {
  if (std::exchange(fEnabled, enabled) != enabled) Changed();
}

void TVynParam::Store(Variant& field, const Variant& value) {
  if (field.IsIdentical(value)) return;
  field = value;
  Changed();
}

void TVynParam::Unlock() {
  if (--fLockCount == 0 && std::exchange(fChangedWhileFrozen, false)) Changed();
}

void TVynParam::Changed() {
  if (fLockCount > 0) {
    fChangedWhileFrozen = true;
    return;
  }
  if (fCollection) fCollection->Changed(this);
  if (OnChange) OnChange(*this);
}

bool TVynParam::Valid() const {
  if (fRelation == prEN || fRelation == prNN) return true;
  if (fRelation == prBW) return fItems.empty() && !fValue.IsEmpty() && !fAddon.IsEmpty();
  return !fItems.empty() || !fValue.IsEmpty();
}

bool TVynParam::Match(const Variant& value) const {
  if (!fItems.empty()) return MatchList(value);
  switch (fRelation) {
    case prEQ: return VarEqual(value, fValue);
    case prNE: return !VarEqual(value, fValue);
    case prEN: return value.IsNull();
    case prNN: return !value.IsNull();
    case prEE: return value.IsNull() || VarEqual(value, fValue);
    default: return !value.IsNull() && !fValue.IsNull() && MatchAssigned(value);
  }
}

bool TVynParam::MatchAssigned(const Variant& value) const {
  switch (fRelation) {
    case prGT: return value > fValue;
    case prGE: return value >= fValue;
    case prLT: return value < fValue;
    case prLE: return value <= fValue;
    case prCS: return ContainsText(value, fValue);
    case prNS: return !ContainsText(value, fValue);
    default: return VarAssigned(fAddon) && fValue <= value && value <= fAddon;
  }
}

bool TVynParam::MatchList(const Variant& value) const {
  if (fRelation != prEQ && fRelation != prNE && fRelation != prEE) {
    throw Exception(Format("List matching not implemented for \"%s\"", RelationName(fRelation)));
  }
  if (value.IsNull()) return fRelation != prEQ;
  for (std::size_t step = 0; step < fItems.size(); ++step) {
    const std::size_t index = (fSearchStartIndex + step) % fItems.size();
    if (VarEqual(value, fItems[index].Value)) {
      fSearchStartIndex = index + 1;
      return fRelation != prNE;
    }
  }
  return fRelation == prNE;
}

bool TVynParam::Equal(const TVynParam& other) const {
  if (!SameText(fName, other.fName) || fRelation != other.fRelation || fItems.size() != other.fItems.size())
    return false;
  if (fRelation == prEN || fRelation == prNN) return true;
  if (fItems.empty()) return VarEqual(fValue, other.fValue) && (fRelation != prBW || VarEqual(fAddon, other.fAddon));
  return std::ranges::equal(fItems, other.fItems, VarEqual, &TVynValue::Value, &TVynValue::Value);
}

bool TVynParam::Comparable(TVynParamsCompareMode mode) const {
  return mode == cmAll || (fVisible && (mode == cmVisible || !fOptions.Has(poNoCompare)));
}

int GetParamValueCount(const TVynParam& param) {
  return std::max(static_cast<int>(param.Items().size()), 1);
}

const Variant& GetParamValue(const TVynParam& param, int index) {
  if (param.Items().empty()) return param.Value();
  CheckListIndex(index, GetParamValueCount(param));
  return param.Items()[index].Value;
}

}  // namespace salvent
