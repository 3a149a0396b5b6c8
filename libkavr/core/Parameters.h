#pragma once

#include <string_view>

#include "libkavr/core/IniFile.h"
#include "router/Host.h"
#include "router/params/ConnectionString.h"

namespace kavr {

/// The settings among the arguments of `KAVRConnect`.
struct ClassicArguments {
  const char* service = nullptr;
  const char* hosttype = nullptr;
  const char* logon = nullptr;
  int timeout = 0;
  int connecttime = 0;
  const char* prefip = nullptr;
  const char* bcstaddr = nullptr;
  int bufsize = 0;
  int logontype = 0;
  const char* bchost = nullptr;
};

// The two ways to a connection's parameters. Both throw `ConnException`.
router::ParsedConnectionString InitFromString(std::string_view text, router::WallTime now);
router::ConnectionParameters InitFromArguments(const IniFile& ini, const ClassicArguments& arguments,
                                               router::WallTime now);

}  // namespace kavr
