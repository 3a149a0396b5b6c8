#include "store/render/VynInterfaces.h"

#include <map>
#include <utility>

#include "platform/Text.h"

namespace salvent {

namespace {

IVynRendererFactory* InstalledFactory = nullptr;

std::map<QString, TVynInterface, TextLess>& Registry() {
  static std::map<QString, TVynInterface, TextLess> registry;
  return registry;
}

}  // namespace

void RegisterVynInterface(const QString& name, TVynInterface item) {
  Registry()[name] = std::move(item);
}

TVynInterface FindVynInterface(const QString& name) {
  const auto found = Registry().find(name);
  return found == Registry().end() ? TVynInterface{} : found->second;
}

IVynRendererFactory* RendererFactory() {
  return InstalledFactory;
}

IVynRendererFactory* InstallRendererFactory(IVynRendererFactory* factory) {
  return std::exchange(InstalledFactory, factory);
}

}  // namespace salvent
