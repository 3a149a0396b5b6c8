#include "settings/valuesets/ValueSets.h"

#include <algorithm>
#include <utility>

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "settings/valuesets/ExternalValueSet.h"

namespace salvent {

TValueSet& TValueSets::GetByIndex(int index) const {
  CheckListIndex(index, Count());
  return *fSets[index];
}

TValueSet* TValueSets::GetSet(TValueSetType type) const {
  const auto found = std::ranges::find(fSets, type, &TValueSet::Id);
  return found == fSets.end() ? nullptr : found->get();
}

TValueSet* TValueSets::Find(const QString& typeName) const {
  const auto type = CheckValueSetType(typeName);
  return type ? GetSet(*type) : nullptr;
}

TValueSet& TValueSets::Add(std::unique_ptr<TValueSet> set) {
  if (GetSet(set->Id())) throw Exception(Format("Value set %s already exists", set->IdAsText()));
  if ((set->Id() == vstSecs && GetSet(vstFoSecTypes)) || (set->Id() == vstFoSecTypes && GetSet(vstSecs))) {
    throw Exception("There can be only one Value set: vstSecs or vstFoSecTypes");
  }
  set->fOwner = this;
  MarkModified();
  return *fSets.emplace_back(std::move(set));
}

void TValueSets::Clear() {
  if (!fSets.empty()) MarkModified();
  fSets.clear();
}

void TValueSets::CopyFrom(const TValueSets& source) {
  if (std::erase_if(fSets, [&](const auto& set) { return !source.GetSet(set->Id()); }) > 0) MarkModified();
  for (const auto& original : source.fSets) {
    if (!GetSet(original->Id())) Add(original->CreateAlike());
    GetSet(original->Id())->CopyFrom(*original);
  }
}

void TValueSets::Load(const TXmlNode& element) {
  for (const TXmlNode& stored : element.Children("Set")) {
    if (TValueSet* set = Find(stored.GetAttr("Id"))) set->Load(stored);
  }
  ClearModified();
}

void TValueSets::Save(const TXmlNode& element) {
  element.RemoveAllChildren();
  for (const auto& set : fSets) set->Save(element.AppendElement("Set"));
  ClearModified();
}

void TValueSets::Refresh(QObject* form, TVynStore& store, const TValueSets& edited) {
  for (const auto& set : fSets) {
    auto* external = dynamic_cast<TExternalValueSet*>(set.get());
    const TValueSet* copy = edited.GetSet(set->Id());
    if (!external || !copy || !copy->Modified()) continue;
    try {
      if (external->FileName().isEmpty()) {
        external->Unload(store);
      } else {
        external->LoadFromFile(form, external->FileName(), store);
      }
    } catch (const Exception&) {
      // The user has cancelled and expects no report; the other sets are still restored.
    }
  }
}

void TValueSets::ClearModified() {
  fModified = false;
  for (const auto& set : fSets) set->fModified = false;
}

void TValueSets::Changed() {
  if (OnChange) OnChange(*this);
}

}  // namespace salvent
