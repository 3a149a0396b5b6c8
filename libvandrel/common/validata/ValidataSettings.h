#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

inline constexpr std::string_view ValidataFolder = "/opt/Validata/VDCSP/";

/// The kind of key store: GOST or RSA. The numbers are those of the providers' revision.
enum class TPkiType { pkiValidata = 1, pkiMicrosoft = 2 };

/// A key-store profile. Its locations are in UTF-8, as the Validata library takes them.
struct TValidataProfile {
  std::string Name;  ///< Without the prefix of its PKI type.
  int Number = 0;    ///< Of its section.
  std::string PSEPath;
  std::string LocalPath;
  std::string LdapPath;  ///< The profile's own directory, or else the common one.
};

/// A named extended key usage.
struct TValidataExtKeyUsage {
  int Asn1Type = 0;
  std::string LongName;
  std::string OID;
  std::string ShortName;
  int Usage = 0;
  std::string Value;
};

/// By OID in upper case.
using TValidataExtKeyUsages = std::map<std::string, TValidataExtKeyUsage>;

/// The user's own settings file when there is one, else that of the installation.
std::filesystem::path ZpkiIniFileName();

/// The settings file of the Validata library. Names are in code page 1251; the full name of a profile starts with the
/// prefix of its PKI type. Only the table of OIDs is cached.
class TValidataSettings {
public:
  TValidataSettings() = delete;

  /// Held while a local context of the library is opened, and while any is closed.
  static std::unique_lock<std::mutex> Lock();

  /// Relative to ValidataFolder. Empty for RSA key stores, which have no library on Linux.
  static std::string_view GetDllName(TPkiType pkiType);
  static std::string_view GetPkiPrefix(TPkiType pkiType);

  /// A name without a known prefix is that of a GOST profile.
  static TPkiType GetPkiType(std::string_view profileName);
  static std::string_view WithoutPrefix(std::string_view profileName);

  /// Ignores the case of Latin and Cyrillic letters.
  static bool SameProfileName(std::string_view left, std::string_view right);

  static std::vector<TValidataProfile> ReadProfiles(TPkiType pkiType);

  /// Full names, of one PKI type or of both.
  static std::vector<std::string> GetProfiles(TPkiType pkiType);
  static std::vector<std::string> GetProfiles();

  /// The full name; empty when no profile is current.
  static std::string GetCurrentProfile(TPkiType pkiType);

  /// False when there is no profile of that full name.
  static bool SetCurrentProfile(TPkiType pkiType, std::string_view name);

  /// The name itself when it is listed, else the current profile, else the first one. An empty name stays empty.
  static std::string EnsureProfileExists(std::string_view name);

  /// How many days before the end of the private key a warning is due.
  static std::optional<int> GetExpirationWarningDays();

  /// Reads the table afresh. Throws on a malformed number and on an OID that is listed twice.
  static TValidataExtKeyUsages ReadExtKeyUsages();

  /// The name of an OID, or the OID itself when it has none.
  static std::string GetExtKeyUsage(std::string_view oid, bool getLongName);
  static std::string GetExtKeyUsages(std::span<const std::string> oids, std::string_view separator);
};

}  // namespace vandrel
