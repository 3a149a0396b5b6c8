#pragma once

#include <cxxabi.h>
#include <optional>
#include <string_view>

#include "libvandrel/handles/ConnectionList.h"

namespace vandrel {

/// The process-wide table. It goes when the library unloads, and takes the open connections with it.
TConnectionList& Connects();

/// What an exported function works with once its handle has been found.
struct TCall {
  explicit TCall(const TLease& lease)
      : Item(*lease.Item), Connection(Item.Connection), Log(Connection.Log()), State(lease.State) {}

  /// Does the work when the call holds a connection that is up; otherwise the state is the answer.
  template <class TWork>
  TAnswer IfConnected(TWork work) const {
    return State == QEL_OK ? TAnswer(work()) : TAnswer{State};
  }

  /// The same, and in bridge mode also on a connection that is down, since the work needs no server there.
  template <class TWork>
  TAnswer IfTablesAreKnown(TWork work) const {
    const bool down = State == QEL_CONNREJECTED || State == QEL_TSUNAVAIL;
    return down && Connection.IsBridge() ? TAnswer(work()) : IfConnected(work);
  }

  /// The server's text when there is one, else that of the result.
  std::string_view TextOf(const TAnswer& answer) const;

  /// A result line shows the call's arguments only when no entry line has.
  std::string_view ArgumentsToRepeat(std::string_view arguments) const { return Log.Shows(LogCalls) ? "" : arguments; }

  /// The result line of a call that has failed.
  void LogError(std::string_view prefix, const TAnswer& answer) const;
  void LogError(std::string_view function, std::string_view arguments, const TAnswer& answer) const;

  TConnectionItem& Item;
  TConnection& Connection;
  TKavrLogFile& Log;
  const TQELResult State;
};

/// The level from which a result line is written.
constexpr TLogLevel ResultLineLevel(TQELResult result) {
  return result == QEL_OK ? LogCalls : LogErrors;
}

/// The result for the exception being handled, which goes into the log when there is one.
TQELResult HandleException(const char* function, TKavrLogFile* log) noexcept;

/// Keeps every exception from the C caller. Only the cancellation of its thread passes, as it must.
template <class TBody>
TQELResult Guarded(const char* function, TKavrLogFile* log, TBody body) try {
  return body();
} catch (const abi::__forced_unwind&) {
  throw;
} catch (...) {
  return HandleException(function, log);
}

/// The frame of every function that takes a handle.
template <class TBody>
TQELResult WithConnection(const char* function, int handle, TBody body, TLockType lockType = TLockType::lockExclusive) {
  return Guarded(function, nullptr, [&] {
    const TLease lease = Connects().Acquire(handle, lockType);
    if (!lease.Item) return lease.State;
    const TCall call(lease);
    return Guarded(function, &call.Log, [&] { return body(call); });
  });
}

/// A caller's text when its length is acceptable: 1 to 255 for a name, up to 65535 for parameters, which may be null.
std::optional<std::string_view> NameArg(const char* text);
std::optional<std::string_view> ParamsArg(const char* text);

/// Fills a caller's buffer of QEL_TEXT_SIZE bytes, unless it is null.
void StrToPChar(std::string_view text, char* buffer);

/// QEL_INVALIDARG, with the English text for a bad string in the buffer.
TQELResult RefuseString(char* buffer);

}  // namespace vandrel
