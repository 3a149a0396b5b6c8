#pragma once

#include <unistd.h>
#include <utility>

namespace vandrel {

/// Owns a file or socket descriptor.
class TDescriptor {
public:
  TDescriptor() = default;
  explicit TDescriptor(int handle) : fHandle(handle) {}
  TDescriptor(TDescriptor&& other) noexcept : fHandle(std::exchange(other.fHandle, -1)) {}

  TDescriptor& operator=(TDescriptor other) noexcept {
    std::swap(fHandle, other.fHandle);
    return *this;
  }

  ~TDescriptor() {
    if (IsOpen()) close(fHandle);
  }

  int Handle() const { return fHandle; }
  bool IsOpen() const { return fHandle >= 0; }

private:
  int fHandle = -1;
};

}  // namespace vandrel
