#pragma once

#include <dlfcn.h>
#include <memory>
#include <string>

namespace vandrel {

/// A library loaded at run time, and released with this object.
class TSharedLibrary {
public:
  explicit TSharedLibrary(const std::string& fileName) : fHandle(dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

  bool IsLoaded() const { return fHandle != nullptr; }

  /// Finds a function in the library or in those it depends on; false, and a null pointer, when there is none.
  template <class TFunction>
  bool Resolve(TFunction*& function, const char* name) const {
    function = fHandle ? reinterpret_cast<TFunction*>(dlsym(fHandle.get(), name)) : nullptr;
    return function != nullptr;
  }

private:
  struct TClose {
    void operator()(void* handle) const { dlclose(handle); }
  };

  std::unique_ptr<void, TClose> fHandle;
};

}  // namespace vandrel
