#pragma once

#include <cstdint>

namespace simulator {

/// What a client asks for: the low 16 bits of a request's type word.
enum class Request : uint16_t {
  Logon = 1,
  Structure = 2,
  Transaction = 3,
  OpenTable = 4,
  CloseTable = 5,
  Refresh = 6,
  GetSnapshot = 7,
  SetSnapshot = 8,
  Relogon = 9,
  Logoff = 10,
  ExternalData = 11,
  AddressedTransaction = 12,
  SignedTransaction = 13,
  SetUp1 = 14,
  SetUpSecondStep = 15,
  ServerInfo = 16,
  SetUp2 = 17,
  Probe = 18,
  SelectBoards = 19,
  ExternalDataRange = 20,
  SetUp3 = 21,
  WinnerNotice = 22,
  VersionedStructure = 23,
  OpenTableAtSnapshot = 24,
  SetUp4 = 25,
};

/// The low 16 bits of a reply's type word.
enum class Status : uint16_t {
  /// Success, except for the requests that answer with `Data`: there it comes with the text of a failure.
  Ok = 0,
  InterfaceNotLoaded = 244,
  BadRequest = 245,
  TryAgain = 246,
  KeepAlive = 247,
  NotSupported = 248,
  BadVersion = 249,
  BadArgument = 249,
  Terminating = 250,
  BadConfiguration = 251,
  SystemUnavailable = 252,
  NotRegistered = 253,
  /// Success of a set-up step, a structure request, a table opening or a refresh.
  Data = 254,
  /// The trading system's "no" to a transaction, a board selection or a request for external data.
  Rejected = 254,
};

inline constexpr uint32_t kProtocolVersion = 0x00060054;
/// The first version with 8-byte times and table sizes in refresh cookies.
inline constexpr uint32_t kPreciseTimeVersion = 0x00060050;
/// The first version whose open-table cookies carry flags.
inline constexpr uint32_t kCookieFlagsVersion = 0x00060051;

}  // namespace simulator
