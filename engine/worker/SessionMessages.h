#pragma once

#include <cstdint>

namespace salvent {

/// What is posted to a session's client. A job travels as the payload, a TKelmaJobPtr.
enum TSessionMessage : std::uint32_t {
  WM_JOBDONE = 2024,
  WM_STATECHANGED = 2025,  ///< WParam is the state.
  WM_USERTYPEGOT = 2026,
  WM_UPDATEFILELIST = 2027,  ///< The payload is the list's TXmlNode.
  WM_SYNCTIMEERROR = 2028,   ///< WParam is the system's error code.
  WM_RELEASEJOBS = 2029,
  WM_DISCONNECTING = 2030,  ///< The worker now waits for `AllowToDisconnect`.
  WM_JOBREMOVED = 2031,     ///< WParam is `JobGivenBack` for a job that the main thread dropped.
  WM_SESSIONUID = 2032,
};

/// A job removed with this is answered at once, rather than queued again for the next connection.
inline constexpr std::uint64_t JobGivenBack = 1;

}  // namespace salvent
