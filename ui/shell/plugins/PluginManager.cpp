#include "ui/shell/plugins/PluginManager.h"

#include <algorithm>
#include <typeinfo>

#include <QDir>
#include <QScopedValueRollback>

#include "foundation/translation/Translator.h"
#include "platform/Format.h"
#include "platform/TypeName.h"

namespace salvent {
namespace {

constexpr char RegisterExport[] = "RegisterPlugins";

template <class Function>
Function* NeedExport(QLibrary* package, const char* name) {
  const QFunctionPointer found = package ? package->resolve(name) : nullptr;
  if (!found) throw EPackageError(Format("%s is not a valid plugin", package ? package->fileName() : QString()));
  return reinterpret_cast<Function*>(found);
}

QString PluginName(const TPlugin& plugin) {
  return TypeName(typeid(plugin)).mid(1);
}

}  // namespace

void TPluginManager::LoadPlugins(const QString& folder) {
  Prepare();
  for (const QFileInfo& file : QDir(folder).entryInfoList({"*.bpl"}, QDir::Files | QDir::CaseSensitive)) {
    if (fKnownPlugins.contains(file.fileName(), Qt::CaseInsensitive)) LoadPlugin(file.absoluteFilePath());
  }
  if (!fModules.empty()) Translator().Update();
  std::erase_if(fModules, [this](const auto& package) { return !RegisterPlugin(*package); });
  Setup();
}

void TPluginManager::Register(std::unique_ptr<TPlugin> plugin) {
  fPlugins.push_back({std::move(plugin), fLoading});
}

bool TPluginManager::PluginSetup(const QString& name, const QString& params) const {
  const TEntry* entry = Find(name);
  if (entry) NeedExport<void(const QString&)>(entry->Package, "PluginsSetup")(params);
  return entry != nullptr;
}

void TPluginManager::Notify(std::uint32_t event) const {
  for (auto entry = fPlugins.rbegin(); entry != fPlugins.rend(); ++entry) entry->Plugin->HandleSessionEvent(event);
}

const TPluginManager::TEntry* TPluginManager::Find(const QString& name) const {
  const auto found = std::ranges::find(fPlugins, name, [](const TEntry& entry) { return PluginName(*entry.Plugin); });
  return found == fPlugins.end() ? nullptr : &*found;
}

void TPluginManager::LoadPlugin(const QString& fileName) {
  auto package = std::make_unique<QLibrary>(fileName);
  const bool valid = Guarded([&] {
    if (!package->load()) throw EPackageError(package->errorString());
    NeedExport<void(IPluginRegistry&)>(package.get(), RegisterExport);
  });
  if (valid) {
    fModules.push_back(std::move(package));
  } else {
    package->unload();
  }
}

bool TPluginManager::RegisterPlugin(QLibrary& package) {
  const bool registered = Guarded([&] {
    const QScopedValueRollback loading(fLoading, &package);
    NeedExport<void(IPluginRegistry&)>(&package, RegisterExport)(*this);
  });
  if (!registered) {
    // The components' code goes with the package.
    std::erase_if(fPlugins, [&](const TEntry& entry) { return entry.Package == &package; });
    package.unload();
  }
  return registered;
}

}  // namespace salvent
