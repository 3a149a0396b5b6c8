#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "libvandrel/common/PreciseClock.h"
#include "libvandrel/connection/ConnectionParams.h"
#include "libvandrel/connection/Environment.h"
#include "libvandrel/log/KavrLogFile.h"

namespace vandrel {

/// Figures that any thread may read while a call is changing them.
struct TTraffic {
  std::atomic<uint32_t> SentPackets;
  std::atomic<uint32_t> RecvPackets;
  std::atomic<uint32_t> SentBytes;
  std::atomic<uint32_t> RecvBytes;
  std::atomic<uint32_t> SentUncompressed;
  std::atomic<uint32_t> RecvUncompressed;
  std::atomic<uint32_t> ServerIp;
};

/// What the parts of one connection share. The texts and the providers don't change once it has logged on.
struct TConnectionContext {
  TEnvironment Environment;
  TVocabulary Texts;
  TConnectionParams Params;
  TPreciseClock Clock;
  TKavrLogFile Log{Clock};
  TCipherProviders Providers;
  TTraffic Traffic;

  /// What went wrong with the current request, where there is more to say than its result code.
  std::string LastError;

  bool SecureConnection() const { return Providers.Signing || Providers.Encrypt; }

  /// Words an exception, and tells whether it came from a provider.
  bool DescribeError(const std::exception& error, std::string& text, std::string& details) const {
    text = error.what();
    return Environment.Ciphers.HandleCipherError(error, text, details);
  }
};

}  // namespace vandrel
