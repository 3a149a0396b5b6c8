#include "engine/library/QELApi.h"

#include <dlfcn.h>
#include <mutex>

#include <QFile>

#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {
namespace {

/// Sessions on their own threads load and unload one library, whose statics the last to let it go destroys. The
/// system's loader orders these under a lock of its own, which the thread sanitizer doesn't see; this one it does.
std::mutex& LoadingLock() {
  static std::mutex lock;
  return lock;
}

void* LoadLibrary(const QString& path) {
  const std::scoped_lock lock(LoadingLock());
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw Exception(QString::fromLocal8Bit(dlerror()));
  return handle;
}

int UnloadLibrary(void* handle) {
  const std::scoped_lock lock(LoadingLock());
  return dlclose(handle);
}

}  // namespace

TQELApi::TQELApi(const QString& path) : fDllHandle(LoadLibrary(path), UnloadLibrary) {}

void* TQELApi::Find(const char* name) const {
  return dlsym(fDllHandle.get(), name);
}

void* TQELApi::Need(const char* name) const {
  void* function = Find(name);
  if (!function) throw Exception(Format("%s function is not supported by VANDREL.DLL library", QString(name)));
  return function;
}

}  // namespace salvent
