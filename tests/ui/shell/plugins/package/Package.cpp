#include <dlfcn.h>
#include <stdexcept>

#include "ui/shell/plugins/Plugin.h"

// A plug-in package that reports what happens to it in the environment variable PLUGIN_LOG. It fails to register under
// a file name with "Faulty" in it.
namespace {

void Log(const QString& event) {
  qputenv("PLUGIN_LOG", qgetenv("PLUGIN_LOG") + event.toUtf8() + ';');
}

bool IsFaulty() {
  Dl_info info;
  return dladdr(reinterpret_cast<void*>(&IsFaulty), &info) && QString(info.dli_fname).contains("Faulty");
}

class TSample : public salvent::TPlugin {
public:
  ~TSample() override { Log("freed"); }
  void HandleSessionEvent(std::uint32_t event) override { Log(QString::number(event)); }
};

}  // namespace

extern "C" [[gnu::visibility("default")]] void RegisterPlugins(salvent::IPluginRegistry& registry) {
  registry.Register(std::make_unique<TSample>());
  if (IsFaulty()) throw std::runtime_error("Out of order");
}

extern "C" [[gnu::visibility("default")]] void PluginsSetup(const QString& params) {
  Log(params);
}
