#pragma once

#include <cstdint>
#include <string_view>

namespace vandrel {

inline constexpr std::string_view LibraryVersion = "4.4.2.1213";

inline constexpr uint32_t ProtocolMajor = 6;
inline constexpr uint32_t ProtocolMinor = 84;
inline constexpr uint32_t ProtocolVersion = ProtocolMajor << 16 | ProtocolMinor;

/// From this version on a server takes times in microseconds and winner notices, and sends the sizes of tables.
inline constexpr uint32_t PreciseVersion = 0x00060050;

/// From this version on the cookie of an opened table carries flags.
inline constexpr uint32_t CookieFlagsVersion = 0x00060051;

enum class TMedia {
  mdTcpIp,        ///< Classic mode: the server knows the user and keeps the open tables.
  mdTcpIpServer,  ///< Bridge mode: the client names the user and keeps the tables' cookies.
};

enum class TRequestType : uint16_t {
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
  ExtData = 11,
  TransactionWithIp = 12,
  SignedTransaction = 13,
  Init1 = 14,
  InitStep2 = 15,
  ServerInfo = 16,
  Balance = 18,
  SelectBoards = 19,
  ExtDataRange = 20,
  Init3 = 21,
  WinnerIp = 22,
  StructureEx = 23,
  OpenTableAtSnapshot = 24,
  Init4 = 25,
};

enum class TReplyStatus : uint16_t {
  Ok = 0,
  IfaceLoadError = 244,
  BadData = 245,
  TryLater = 246,
  KeepAlive = 247,
  NotSupported = 248,
  BadVersion = 249,  ///< For a snapshot: it is not valid.
  Terminating = 250,
  ConfigError = 251,
  Unavailable = 252,
  RegisterError = 253,
  Data = 254,     ///< Success for a set-up step, a structure, a table or a refresh; a rejection for the others.
  Unknown = 255,  ///< Set by the library when it can't know what became of a transaction.
};

constexpr bool IsTerminatingReply(TReplyStatus status) {
  return status == TReplyStatus::Terminating || status == TReplyStatus::Unavailable;
}

constexpr bool IsTransaction(TRequestType type) {
  return type == TRequestType::Transaction || type == TRequestType::TransactionWithIp ||
         type == TRequestType::SignedTransaction;
}

/// The head of every packet; its words are big-endian on the wire.
struct TPacketHdr {
  /// Bits of MsgType. In classic mode only Encrypted is used, and it lies in MsgLen.
  static constexpr uint32_t Extensions = 1u << 27;
  static constexpr uint32_t BZip2 = 1u << 28;
  static constexpr uint32_t Deflated = 1u << 29;
  static constexpr uint32_t Signed = 1u << 30;
  static constexpr uint32_t Encrypted = 1u << 31;

  static constexpr uint32_t MaxLength = 0x7D000000;

  uint32_t MsgType = 0;  ///< The request type or reply status, above it a trip-time code, above that the bits.
  uint32_t MsgLen = 0;   ///< The bytes that follow.
  uint32_t UncLen = 0;   ///< Their number without compression and encryption.

  uint16_t StatusCode() const { return static_cast<uint16_t>(MsgType); }
  TReplyStatus Status() const { return static_cast<TReplyStatus>(StatusCode()); }
  bool IsAcceptableReply() const { return StatusCode() <= UINT8_MAX && MsgLen <= MaxLength && UncLen <= MaxLength; }
};
static_assert(sizeof(TPacketHdr) == 12);

TPacketHdr HtonPacketHdr(TPacketHdr header);
TPacketHdr NtohPacketHdr(std::string_view bytes);

/// A time in microseconds as the trip-time bits of a header. Older servers count in steps of 4 ms.
uint32_t EncodeTripTime(int64_t microseconds, bool microsecondCodec);

/// The time in a reply's header, which is always in the microsecond codec.
int64_t DecodeTripTime(uint32_t msgType);

}  // namespace vandrel
