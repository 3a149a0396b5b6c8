#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "libvandrel/util/Descriptor.h"

namespace vandrel {

struct EFileCreateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A buffered UTF-8 file to which lines are appended. What can't be written is lost without a word.
class TLoggingStream {
public:
  /// Creates missing folders. When "a.log" exists but can't be written it goes on to "a.2.log", "a.3.log" and so on.
  explicit TLoggingStream(const std::filesystem::path& fileName);
  ~TLoggingStream();

  void Write(std::string_view bytes);

  /// Writes the buffer out when the file has not been written to for a second.
  void SyncBuffer();

private:
  void FlushBuffer();

  TDescriptor fFile;
  std::string fBuffer;
  std::chrono::steady_clock::time_point fWriteTime;
};

}  // namespace vandrel
