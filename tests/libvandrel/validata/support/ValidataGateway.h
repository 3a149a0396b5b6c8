#pragma once

#include "simulator/gateway/Gateway.h"
#include "tests/libvandrel/validata/standin/Formats.h"

namespace test {

/// Adds the gateway's side of a Validata channel, in the formats of the stand-in library: it encrypts under the given
/// certificate, and checks signatures against the certificates that earlier signatures have carried.
simulator::GatewayOptions WithValidata(const standin::Certificate& own, simulator::GatewayOptions options = {});

}  // namespace test
