#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The make-believe certificates and messages of the stand-in library. A certificate is its own key.
namespace standin {

/// What is thrown to make an entry point fail.
struct Failure {
  uint32_t status;
  std::string detail;
};

inline constexpr uint32_t kUntrusted = 0xE0700030;
inline constexpr uint32_t kNotForMe = 0xE0700031;
inline constexpr uint32_t kNoFile = 0xE0700032;
inline constexpr uint32_t kBadPassword = 0xE0700033;

inline constexpr uint32_t kSigns = 1;
inline constexpr uint32_t kEncrypts = 4;
inline constexpr char kAuthority[] = "CN=Test authority";

struct Certificate {
  std::string subject;
  std::string serial;
  std::string keyId;
  uint32_t keyUsage = kSigns | kEncrypts;
  std::string issuer = kAuthority;  ///< The only one that is trusted.
  std::string algorithm = "GOST R 34.10-2012";
  uint32_t notBefore = 1'700'000'000;
  uint32_t notAfter = 4'000'000'000;
  uint32_t notAfterPrivate = 0;
  std::vector<std::string> usages;

  std::string Encode() const;
  static Certificate Decode(std::string_view bytes);
};
using Certificates = std::vector<Certificate>;

struct Signature {
  std::string serial;
  std::optional<Certificate> certificate;
  std::string digest;

  static Signature Make(const Certificate& signer, std::string_view data, bool withCertificate);

  /// From the signature itself, or else from those known.
  std::optional<Certificate> Signer(const Certificates& known) const;
  bool Covers(std::string_view data, const Certificate& signer) const;
};

struct Signed {
  std::string data;  ///< Empty when detached.
  std::vector<Signature> signatures;

  std::string Encode() const;
  static std::optional<Signed> Decode(std::string_view bytes);
};

struct Envelope {
  std::string data;
  Certificate sender;
  Certificates receivers;

  std::string Encode() const;
  static std::optional<Envelope> Decode(std::string_view bytes);

  /// The data, for one of the receivers.
  std::string Open(const Certificate& receiver) const;
};

std::string Digest(std::string_view data);

std::string EncodeStore(const Certificates& certificates);
Certificates DecodeStore(std::string_view bytes);
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace standin
