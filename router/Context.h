#pragma once

#include "router/Dialect.h"
#include "router/Host.h"
#include "router/log/Log.h"

namespace router {

/// What every step of one connection works with.
struct Context {
  Host& host;
  const Dialect& dialect;
  const Log& log;
};

}  // namespace router
