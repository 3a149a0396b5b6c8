#include "engine/library/QELApi.h"

#include <dlfcn.h>

#include <QFile>

#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {
namespace {

void* LoadLibrary(const QString& path) {
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw Exception(QString::fromLocal8Bit(dlerror()));
  return handle;
}

}  // namespace

TQELApi::TQELApi(const QString& path) : fDllHandle(LoadLibrary(path), dlclose) {}

void* TQELApi::Find(const char* name) const {
  return dlsym(fDllHandle.get(), name);
}

void* TQELApi::Need(const char* name) const {
  void* function = Find(name);
  if (!function) throw Exception(Format("%s function is not supported by VANDREL.DLL library", QString(name)));
  return function;
}

}  // namespace salvent
