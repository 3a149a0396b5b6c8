#pragma once

#include <gmock/gmock.h>

#include "simulator/gateway/Gateway.h"
#include "simulator/gateway/SampleSystem.h"
#include "tests/libvandrel/support/Client.h"
#include "tests/support/Sandbox.h"

namespace test {

/// A simulated gateway that offers TLS, and the parameters with which a client trusts it.
class GatewayTest : public testing::Test {
protected:
  GatewayTest() { identity.SaveCertificate(anchors); }

  const simulator::TlsIdentity identity = simulator::TlsIdentity::Generate();
  const std::filesystem::path anchors = NewFolder() / "ca.pem";
  const std::string trust = "OpenSSL.TrustAnchors=" + anchors.string() + "\n";
  const std::string tls = kBridge + trust + "Encrypt=OpenSSL\n";
  simulator::SampleSystem system;
  simulator::Gateway gateway{system, {.tls = identity, .recordRequests = true}};
};

}  // namespace test
