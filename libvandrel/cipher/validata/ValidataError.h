#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "libvandrel/common/ExtUtils.h"

namespace vandrel {

/// A failure of the Validata library or of the layer over it.
class EValidataError : public std::runtime_error {
public:
  explicit EValidataError(const std::string& message, uint32_t errorCode = 0, std::string_view sourceName = {},
                          std::vector<std::string> stackTrace = {})
      : runtime_error(message), fErrorCode(errorCode), fSourceName(sourceName), fStackTrace(std::move(stackTrace)) {}

  /// The library's status, or a small number for an error of the layer.
  uint32_t ErrorCode() const { return fErrorCode; }

  /// The operation or entry point that failed.
  const std::string& SourceName() const { return fSourceName; }

  /// The messages that the library had collected.
  std::string StackTrace(std::string_view lineSeparator = "\r\n") const { return Join(fStackTrace, lineSeparator); }

private:
  uint32_t fErrorCode;
  std::string fSourceName;
  std::vector<std::string> fStackTrace;
};

}  // namespace vandrel
