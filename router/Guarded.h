#pragma once

#include <cxxabi.h>

namespace router {

/// Runs the body of an exported function, and turns any exception into the result `failure`.
template <class Body>
auto Guarded(int failure, Body body) -> decltype(body()) {
  try {
    return body();
  } catch (abi::__forced_unwind&) {
    throw;  // The host is cancelling this thread; swallowing that aborts the process.
  } catch (...) {
    return failure;
  }
}

}  // namespace router
