#pragma once

#include <string>

#include "router/logon/Credentials.h"

namespace router {

/// The settings of one connection, named as the keys of a connection string.
struct ConnectionParameters {
  int timeout = 15;         ///< Seconds to wait for a reply.
  int connecttimeout = 15;  ///< Seconds for discovery and connecting.
  int bufsize = 60000;      ///< The largest packet, in bytes.
  int jumbosize = 0;        ///< Above 0, asks for replies of up to 64 KiB shifted left by this.
  int compressionmode = 1;  ///< Not 0: offer compaction at logon.
  bool cryptmode = true;    ///< Scramble a plain password.
  bool tcpnowait = true;

  std::string server;   ///< The name of the router wanted.
  std::string service;  ///< "TCP port/UDP port", or a name in the services database.
  std::string broadcast;
  std::string prefbroadcast;
  std::string ipsrcorder;
  bool bcasttoallifaces = true;
  bool directconnect = false;
  bool restrictlist = false;
  bool socketpernet = true;

  int loglevel = 5;
  bool writeuserlog = false;
  std::string writelogpath;
  std::string writelogprefix;

  Credentials credentials;
};

}  // namespace router
