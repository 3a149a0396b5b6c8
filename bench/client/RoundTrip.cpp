// The time of a transaction through the shared library and the simulated gateway, with logging off, against a bare TCP
// exchange of the same sizes. The ".compressed" and ".tls" figures add work on both sides that the bare one doesn't do.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "bench/support/RoundTrips.h"
#include "libvandrel/common/vandrel.h"
#include "simulator/gateway/Gateway.h"
#include "simulator/gateway/SampleSystem.h"

namespace {

using simulator::SampleSystem;

constexpr const char* kOrder = "MB0000100001BLSP     CETSUSD000UTSTOM00092500000000010CLIENT-0042         REF-000001";

TQELConnStats StatsOf(int connection) {
  TQELConnStats stats{.Size = sizeof stats};
  QELConnectionStats(connection, &stats);
  return stats;
}

void Measure(const std::string& name, const std::string& params) {
  char text[QEL_TEXT_SIZE];
  const int connection = QELConnect(params.c_str(), text);
  if (connection < 0) throw std::runtime_error(text);
  const auto trip = [&] {
    if (QELExecTrans(connection, "ORDER", kOrder, text) != QEL_OK) throw std::runtime_error(text);
  };

  // The sizes are those of the second transaction, when a compressor has seen one before.
  trip();
  const TQELConnStats before = StatsOf(connection);
  trip();
  const TQELConnStats after = StatsOf(connection);
  bench::CompareWithLoopback(name, after.SentBytes - before.SentBytes, after.RecvBytes - before.RecvBytes, trip);
  QELDisconnect(connection);
}

}  // namespace

int main() {
  const auto identity = simulator::TlsIdentity::Generate();
  const auto anchors = std::filesystem::temp_directory_path() / ("bench-client-" + std::to_string(getpid()) + ".pem");
  identity.SaveCertificate(anchors);
  SampleSystem system;
  const simulator::Gateway gateway(system, {.tls = identity});

  const std::string compressed = "HOST=" + gateway.Host() + "\nSERVER=GATE\nUSERID=" + SampleSystem::kUser +
                                 "\nPASSWORD=" + SampleSystem::kPassword + "\nSYNCTIME=0\nLOGGING=0,0\nKeepLogs=0\n";
  const std::string plain = compressed + "COMPRESSION=0\n";
  Measure("client.round_trip", plain);
  Measure("client.round_trip.compressed", compressed);
  Measure("client.round_trip.tls", plain + "Encrypt=OpenSSL\nOpenSSL.TrustAnchors=" + anchors.string());
  std::filesystem::remove(anchors);
}
