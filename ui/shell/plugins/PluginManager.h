#pragma once

#include <memory>
#include <vector>

#include <QLibrary>
#include <QStringList>

#include "platform/Exceptions.h"
#include "ui/shell/plugins/Plugin.h"

namespace salvent {

struct EPackageError : Exception {
  using Exception::Exception;
};

/// Loads the packages that the edition knows, and owns the components that they register. A package that has
/// registered stays loaded until the program ends.
class TPluginManager : public IPluginRegistry {
public:
  /// Lets the package of that file name be loaded. Letter case is ignored.
  void AddKnownPlugin(const QString& bplName) { fKnownPlugins << bplName; }
  /// Loads the known "*.bpl" files of the folder, and then lets each register. One that fails is reported and unloaded.
  void LoadPlugins(const QString& folder);

  void Register(std::unique_ptr<TPlugin> plugin) override;
  /// Hands the text to the plug-in's package. False when there is no such plug-in.
  bool PluginSetup(const QString& name, const QString& params) const;
  /// Tells the plug-ins, from the last to the first.
  void Notify(std::uint32_t event) const;

protected:
  /// Comes before the packages are looked for.
  virtual void Prepare() {}
  /// Comes after they have registered.
  virtual void Setup() {}

private:
  struct TEntry {
    std::unique_ptr<TPlugin> Plugin;
    QLibrary* Package;  ///< Null for a component that the program itself has registered.
  };

  const TEntry* Find(const QString& name) const;
  void LoadPlugin(const QString& fileName);
  bool RegisterPlugin(QLibrary& package);

  QStringList fKnownPlugins;
  std::vector<std::unique_ptr<QLibrary>> fModules;
  std::vector<TEntry> fPlugins;
  QLibrary* fLoading = nullptr;
};

}  // namespace salvent
