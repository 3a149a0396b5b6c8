#include "libvandrel/common/validata/ValidataSettings.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Format.h"
#include "libvandrel/common/Win1251.h"
#include "libvandrel/common/validata/IniFile.h"

namespace vandrel {
namespace {

using enum TPkiType;

bool HasPrefix(std::string_view profileName, TPkiType pkiType) {
  const std::string_view prefix = TValidataSettings::GetPkiPrefix(pkiType);
  return SameText(profileName.substr(0, prefix.size()), prefix);
}

std::string FullName(TPkiType pkiType, std::string_view name) {
  return Format("%s%s", TValidataSettings::GetPkiPrefix(pkiType), name);
}

std::string ProfileSection(int number) {
  return Format("Profile_%d", number);
}

std::string FoldCase(std::string_view text) {
  // The letters of code page 1251 that lie outside its two runs of 32.
  constexpr std::string_view Capitals = "\xA8\xAA\xAF\xB2\xA5\xA1";
  constexpr std::string_view Smalls = "\xB8\xBA\xBF\xB3\xB4\xA2";
  std::string folded = LowerCase(text);
  for (char& letter : folded) {
    if (letter >= '\xC0' && letter <= '\xDF') letter += 0x20;
    if (const size_t index = Capitals.find(letter); index != Capitals.npos) letter = Smalls[index];
  }
  return folded;
}

int StrictInteger(const TIniFile& ini, std::string_view section, std::string_view key) {
  if (const auto value = ini.ReadInteger(section, key)) return *value;
  throw std::runtime_error(Format("'%s' is not a valid integer value", FromUtf8(ini.ReadString(section, key))));
}

TValidataExtKeyUsage ReadExtKeyUsage(const TIniFile& ini, std::string_view section) {
  const auto text = [&](std::string_view key) { return FromUtf8(ini.ReadString(section, key)); };
  return {.Asn1Type = StrictInteger(ini, section, "Asn1Type"),
          .LongName = text("LN"),
          .OID = text("OID"),
          .ShortName = text("SN"),
          .Usage = StrictInteger(ini, section, "Usage"),
          .Value = text("Value")};
}

}  // namespace

std::filesystem::path ZpkiIniFileName() {
  if (const char* home = std::getenv("HOME")) {
    const auto own = std::filesystem::path(home) / ".Validata/zpki.ini";
    if (std::error_code ignored; std::filesystem::exists(own, ignored)) return own;
  }
  return std::filesystem::path(ValidataFolder) / "etc/zpki.ini";
}

std::unique_lock<std::mutex> TValidataSettings::Lock() {
  static std::mutex guard;
  return std::unique_lock(guard);
}

std::string_view TValidataSettings::GetDllName(TPkiType pkiType) {
  return pkiType == pkiValidata ? "lib/amd64/libzpki1.so" : "";
}

std::string_view TValidataSettings::GetPkiPrefix(TPkiType pkiType) {
  return pkiType == pkiValidata ? "zpki:" : "rpki:";
}

TPkiType TValidataSettings::GetPkiType(std::string_view profileName) {
  return HasPrefix(profileName, pkiMicrosoft) ? pkiMicrosoft : pkiValidata;
}

std::string_view TValidataSettings::WithoutPrefix(std::string_view profileName) {
  const TPkiType pkiType = GetPkiType(profileName);
  return profileName.substr(HasPrefix(profileName, pkiType) ? GetPkiPrefix(pkiType).size() : 0);
}

bool TValidataSettings::SameProfileName(std::string_view left, std::string_view right) {
  return FoldCase(left) == FoldCase(right);
}

std::vector<TValidataProfile> TValidataSettings::ReadProfiles(TPkiType pkiType) {
  if (pkiType != pkiValidata) return {};
  const TIniFile ini(ZpkiIniFileName());
  const int count = ini.ReadInteger("Profile", "Count").value_or(0);
  std::vector<TValidataProfile> profiles;
  for (const int number : ini.SectionNumbers("Profile_", count)) {
    const auto text = [&](std::string_view key) { return ini.ReadString(ProfileSection(number), key); };
    TValidataProfile profile{FromUtf8(text("Name")), number, text("store_0"), text("store_1"), text("store_2")};
    if (profile.LdapPath.empty()) profile.LdapPath = ini.ReadString("store_2", "name");
    if (!profile.Name.empty()) profiles.push_back(std::move(profile));
  }
  return profiles;
}

std::vector<std::string> TValidataSettings::GetProfiles(TPkiType pkiType) {
  std::vector<std::string> names;
  for (const TValidataProfile& profile : ReadProfiles(pkiType)) names.push_back(FullName(pkiType, profile.Name));
  return names;
}

std::vector<std::string> TValidataSettings::GetProfiles() {
  std::vector<std::string> names = GetProfiles(pkiValidata);
  std::ranges::move(GetProfiles(pkiMicrosoft), std::back_inserter(names));
  return names;
}

std::string TValidataSettings::GetCurrentProfile(TPkiType pkiType) {
  const TIniFile ini(ZpkiIniFileName());
  const auto number = ini.ReadInteger("Profile", "CurSel");
  const std::string name = number ? FromUtf8(ini.ReadString(ProfileSection(*number), "Name")) : "";
  return name.empty() ? name : FullName(pkiType, name);
}

bool TValidataSettings::SetCurrentProfile(TPkiType pkiType, std::string_view name) {
  for (const TValidataProfile& profile : ReadProfiles(pkiType)) {
    if (!SameProfileName(FullName(pkiType, profile.Name), name)) continue;
    TIniFile(ZpkiIniFileName()).WriteString("Profile", "CurSel", std::to_string(profile.Number));
    return true;
  }
  return false;
}

std::string TValidataSettings::EnsureProfileExists(std::string_view name) {
  if (name.empty()) return {};
  const TPkiType pkiType = GetPkiType(name);
  const std::vector<std::string> names = GetProfiles(pkiType);
  for (const std::string& candidate : {std::string(name), GetCurrentProfile(pkiType)}) {
    const auto matches = [&](const std::string& listed) { return SameProfileName(listed, candidate); };
    if (std::ranges::any_of(names, matches)) return candidate;
  }
  return names.empty() ? std::string() : names.front();
}

std::optional<int> TValidataSettings::GetExpirationWarningDays() {
  return TIniFile(ZpkiIniFileName()).ReadInteger("Expirations", "MyExpirationInDays");
}

TValidataExtKeyUsages TValidataSettings::ReadExtKeyUsages() {
  const TIniFile ini(ZpkiIniFileName());
  if (!ini.SectionExists("OIDs")) return {};
  const int last = ini.ReadString("OIDs", "Count", "0") == "0" ? 0 : StrictInteger(ini, "OIDs", "Count");
  TValidataExtKeyUsages usages;
  for (const int number : ini.SectionNumbers("OIDs_", int64_t{last} + 1)) {
    const TValidataExtKeyUsage usage = ReadExtKeyUsage(ini, Format("OIDs_%d", number));
    if (!usages.emplace(UpperCase(usage.OID), usage).second) {
      throw std::runtime_error("String list does not allow duplicates");
    }
  }
  return usages;
}

std::string TValidataSettings::GetExtKeyUsage(std::string_view oid, bool getLongName) {
  // An exception leaves the variable uninitialised, so the next use tries again.
  static const TValidataExtKeyUsages usages = ReadExtKeyUsages();
  const auto found = usages.find(UpperCase(oid));
  if (found == usages.end()) return std::string(oid);
  return getLongName ? found->second.LongName : found->second.ShortName;
}

std::string TValidataSettings::GetExtKeyUsages(std::span<const std::string> oids, std::string_view separator) {
  std::vector<std::string> names;
  for (const std::string& oid : oids) names.push_back(GetExtKeyUsage(oid, /*getLongName=*/false));
  return Join(names, separator);
}

}  // namespace vandrel
