// Reads the input as the user's settings file of the key stores, as the options and a logon that signs read it, and
// chooses each of its profiles as the options do: whatever the file holds, the terminal must go on, and choosing a
// profile must change nothing else that it reads there.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "libvandrel/common/validata/ValidataSettings.h"
#include "tests/support/Sandbox.h"

namespace {

using vandrel::TPkiType;
using Settings = vandrel::TValidataSettings;

/// Everything that the terminal reads from the file, but the current profile.
struct TReadSettings {
  std::vector<std::string> Profiles;
  std::optional<int> WarningDays;
  std::string Usages;

  bool operator==(const TReadSettings&) const = default;
};

TReadSettings ReadSettings() {
  TReadSettings read{Settings::GetProfiles(), Settings::GetExpirationWarningDays(), {}};
  try {
    for (const auto& [oid, usage] : Settings::ReadExtKeyUsages()) {
      read.Usages += oid + '|' + usage.LongName + '|' + usage.ShortName + '|' + usage.Value + '|' +
                     std::to_string(usage.Asn1Type) + '|' + std::to_string(usage.Usage) + '\n';
    }
  } catch (const std::runtime_error& error) {
    read.Usages = error.what();  // A table that can't be read names no usage, as it did before.
  }
  return read;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const test::Sandbox sandbox;
  static const std::filesystem::path file = [] {
    const auto path = std::filesystem::path(std::getenv("HOME")) / ".Validata/zpki.ini";
    std::filesystem::create_directories(path.parent_path());
    return path;
  }();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const TReadSettings before = ReadSettings();
  Settings::GetCurrentProfile(TPkiType::pkiValidata);
  Settings::EnsureProfileExists("zpki:Main");
  for (const std::string& profile : before.Profiles) {
    if (!Settings::SetCurrentProfile(TPkiType::pkiValidata, profile)) {
      std::fprintf(stderr, "The listed profile %s could not be chosen\n", profile.c_str());
      std::abort();
    }
    if (!Settings::SameProfileName(Settings::GetCurrentProfile(TPkiType::pkiValidata), profile)) {
      std::fprintf(stderr, "The chosen profile %s is not the current one\n", profile.c_str());
      std::abort();
    }
    if (ReadSettings() != before) {
      std::fprintf(stderr, "Choosing the profile %s changed the rest of the file\n", profile.c_str());
      std::abort();
    }
  }
  return 0;
}
