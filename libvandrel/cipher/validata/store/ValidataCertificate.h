#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "libvandrel/cipher/validata/binding/VcertContext.h"

namespace vandrel {

class TValidataCertificate;
class TValidataCryptoProvider;

/// Certificates are shared between lists. None may outlive its provider, whose context holds its memory.
using TValidataCertificateRef = std::shared_ptr<const TValidataCertificate>;
using TValidataCertificates = std::vector<TValidataCertificateRef>;

/// What a certificate can do, or must be able to do.
struct TValidataCapabilities {
  bool Signing = false;
  bool Encryption = false;

  bool Intersects(TValidataCapabilities other) const {
    return (Signing && other.Signing) || (Encryption && other.Encryption);
  }
};

enum class TValidataAlgorithmFamily { vafValidata, vafRsa, vafTumar };

/// A certificate as the Validata library has parsed it. It never changes.
class TValidataCertificate {
public:
  using TTime = std::chrono::sys_seconds;

  /// Throws when the record holds nothing by which the library could identify it.
  TValidataCertificate(TValidataCryptoProvider& provider, vcert::TCertRecord record);

  static TValidataCertificateRef Parse(TValidataCryptoProvider& provider, std::string_view encoded);
  static TValidataCertificateRef LoadFromFile(TValidataCryptoProvider& provider, const std::filesystem::path& file);
  TValidataCertificateRef Duplicate() const;

  const vcert::TCertificate& Certificate() const { return *fCertificate; }
  const vcert::TCertId& CertId() const { return fCertId; }

  /// The DER form. Without one, the error names the given operation.
  std::string_view Encoded(std::string_view sourceName) const;

  std::string_view GetIssuer() const { return vcert::TextOf(fCertificate->Issuer); }
  std::string_view GetSerialNumber() const { return vcert::TextOf(fCertificate->SerialNumber); }
  std::string_view GetSubject() const { return vcert::TextOf(fCertificate->Subject); }
  std::string_view GetAlgorithm() const { return vcert::TextOf(fCertificate->Algorithm); }
  std::string_view GetKeyId() const { return vcert::TextOf(fCertificate->KeyId); }

  /// The word "key" and the key's identifier, or else "serial" and the serial number.
  std::string CertificateID(std::string_view separator) const;

  TTime GetNotBefore() const;
  TTime GetNotAfter() const;

  /// The validity of the private key; that of the certificate when it states none.
  TTime GetNotBeforePrivate() const;
  TTime GetNotAfterPrivate() const;

  /// Whether the private key is outside its validity.
  bool IsExpired(TTime now = Now()) const;

  /// True also when the certificate fails to verify for any other reason.
  bool IsRevoked() const;

  /// Throws unless the library accepts the certificate for the usages (OIDs between commas or semicolons) and it has
  /// the capabilities.
  void Verify(std::optional<TTime> checkTime, std::string_view extKeyUsageList,
              TValidataCapabilities capabilities) const;

  /// Opens the library's own viewer; false when the user cancels it.
  bool Show() const;

  TValidataCapabilities Capabilities() const;
  TValidataAlgorithmFamily AlgorithmFamily() const;

  /// Whether both algorithms are GOST ones, or neither is.
  bool MatchesAlgorithm(std::string_view algorithm) const;
  bool MatchesSubject(std::string_view pattern) const { return Matches(GetSubject(), pattern); }
  std::string ShortSubject() const { return GetShortSubject(GetSubject()); }

  std::vector<std::string> GetExtKeyUsage() const;

  /// The short names of the extended key usages.
  std::string OIDs(std::string_view separator) const;

  /// Certificates issued since July 2020 confirm every usage, listed or not.
  bool ShouldCheckExtKeyUsage() const;
  bool ConfirmsExtKeyUsage(std::string_view oid) const;

  /// All of the usages, or any one; an empty list is always confirmed.
  bool ConfirmsExtKeyUsages(std::span<const std::string> oids, bool confirmAll) const;
  bool ConfirmsExtKeyUsages(std::string_view list, bool confirmAll) const;

  /// The part of a subject that starts with an identifier such as "CN=", that identifier included.
  static std::string_view NameSubstr(std::string_view subject, std::string_view id);

  /// The INN and SNILS parts must agree, and so must the CN and O parts that the pattern has.
  static bool Matches(std::string_view subject, std::string_view pattern);
  static std::string GetShortSubject(std::string_view subject);

  static TTime Now() { return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()); }

private:
  TValidataCryptoProvider& fCP;
  vcert::TCertRecord fCertificate;
  vcert::TCertId fCertId;
};

/// The outcome of verifying one signature of a message.
struct TValidataSignature {
  TValidataCertificateRef Certificate;  ///< Null when the library names no signer.
  vcert::TStatus Status = vcert::StatusOk;
  std::string StatusStr;
  std::chrono::sys_seconds Time;
};
using TValidataSignatures = std::vector<TValidataSignature>;

/// The pieces between any of the delimiters or line ends, empty ones included; none for an empty list.
std::vector<std::string> AnsiSplit(std::string_view list, std::string_view delimiters);

/// What the wall clock shows at that moment.
std::chrono::local_seconds ToLocalTime(std::chrono::sys_seconds time);

}  // namespace vandrel
