#pragma once

#include <filesystem>
#include <optional>
#include <string>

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

/// Puts the computer's clock in another time zone, such as "Europe/Moscow", until it is destroyed: a test of what the
/// user types as a time or a date shows there that it keeps to the user's zone, which a zone of UTC would hide.
class ScopedTimeZone {
public:
  explicit ScopedTimeZone(const char* zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
  std::optional<std::string> outer_;
};

/// A new empty folder inside the temporary HOME.
std::filesystem::path NewFolder();

/// The folder that holds the test program, the terminal and the libraries.
std::filesystem::path ProgramFolder();

}  // namespace test
