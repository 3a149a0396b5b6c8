#pragma once

#include <cstdint>
#include <memory>

#include <QString>

// All that a plug-in package needs of the terminal. A package is a shared library that exports
//
//     extern "C" void RegisterPlugins(salvent::IPluginRegistry& registry);
//     extern "C" void PluginsSetup(const QString& params);  // Optional.
namespace salvent {

/// The base of a package's components. One is known by its class name without the first letter.
class TPlugin {
public:
  virtual ~TPlugin() = default;

  virtual void HandleSessionEvent(std::uint32_t /*event*/) {}
};

class IPluginRegistry {
public:
  virtual ~IPluginRegistry() = default;

  virtual void Register(std::unique_ptr<TPlugin> plugin) = 0;
};

}  // namespace salvent
