#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace simulator {

/// One system's part of a session that the terminal saved into a folder.
struct SavedSession {
  /// Takes the folder from the parameter OfflinePath and the system from SystemIndex. Throws when a file is missing.
  explicit SavedSession(std::string_view connectParams);

  /// The structure reply, behind its length.
  std::string structure;
  std::string serverInfo;
  std::string firmId;
};

}  // namespace simulator
