#include <map>

#include "platform/Format.h"
#include "platform/Text.h"
#include "ui/desktop/windows/BaseChild.h"

namespace salvent {
namespace {

struct TFactoryInfo {
  const TChildClass* Factory;
  std::map<QString, const TChildClass*, TextLess> Mapping;

  const TChildClass* Find(const QString& code) const {
    const auto found = Mapping.find(code);
    return found == Mapping.end() ? nullptr : found->second;
  }
};

std::map<QString, TFactoryInfo, TextLess>& Factories() {
  static std::map<QString, TFactoryInfo, TextLess> factories;
  return factories;
}

TFactoryInfo& NeedFactory(const QString& layoutName) {
  const auto found = Factories().find(layoutName);
  if (found == Factories().end()) throw EListError(Format("Factory for %s not found", layoutName));
  return found->second;
}

}  // namespace

void TChildClass::RegisterChild(const QString& code, const TChildClass& childClass) const {
  NeedFactory(LayoutName).Mapping.emplace(code, &childClass);
}

const TChildClass& TChildClass::GetChildClass(const QString& code) const {
  if (LayoutName.isEmpty()) return *this;
  const TFactoryInfo& info = NeedFactory(LayoutName);
  const TChildClass* mapped = info.Find(code);
  return mapped ? *mapped : *info.Factory;
}

void TfrBaseChild::RegisterFactory(const TChildClass& factoryClass) {
  if (!factoryClass.LayoutName.isEmpty()) Factories().emplace(factoryClass.LayoutName, TFactoryInfo{&factoryClass, {}});
}

const TChildClass* TfrBaseChild::GetChildFactory(const QString& layoutName) {
  const auto found = Factories().find(layoutName);
  return found == Factories().end() ? nullptr : found->second.Factory;
}

const TChildClass* TfrBaseChild::FindChildClass(const QString& code) {
  for (const auto& [name, info] : Factories()) {
    if (const TChildClass* mapped = info.Find(code)) return mapped;
  }
  return nullptr;
}

}  // namespace salvent
