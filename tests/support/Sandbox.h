#pragma once

#include <filesystem>

namespace test {

/// Gives the test process a temporary HOME, and points the other per-user folders into it, until it is destroyed.
class Sandbox {
public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

private:
  std::filesystem::path home_;
};

/// A new empty folder inside the temporary HOME.
std::filesystem::path NewFolder();

/// The folder that holds the test program, the terminal and the libraries.
std::filesystem::path ProgramFolder();

}  // namespace test
