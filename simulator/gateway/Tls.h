#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "simulator/gateway/Cipher.h"

namespace simulator {

/// A server certificate and its private key, both as PEM text.
struct TlsIdentity {
  std::string certificate;
  std::string key;

  /// A throw-away self-signed identity for 127.0.0.1. A negative lifetime gives one that has expired.
  static TlsIdentity Generate(std::chrono::hours lifetime = std::chrono::days(30));
  static TlsIdentity Load(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile);

  /// Writes the file that a client names as its trust anchor.
  void SaveCertificate(const std::filesystem::path& file) const;
};

/// Starts the server's end of a TLS 1.2 session that runs over memory buffers.
std::unique_ptr<ICipher> MakeTlsCipher(const TlsIdentity& identity);

}  // namespace simulator
