#pragma once

#include <string>

#include "libvandrel/connection/ConnectionParams.h"
#include "libvandrel/net/SockAddrList.h"

namespace vandrel {

/// Probes all the gateways of the host list at once and returns them with the best first. Only that one keeps its
/// socket. The text of the first gateway that refuses goes into `refusal`.
TSockAddrList FindServers(const TConnectionParams& params, std::string& refusal);

void SortIpsByLoad(TSockAddrList& list);

}  // namespace vandrel
