#pragma once

#include <cstddef>
#include <cstdint>

#include "router/net/Address.h"

namespace router {

// A packet is a header, its messages (a message header and data each, unpadded) and a trailer.
// Numbers travel big-endian.

inline constexpr std::size_t kHeaderSize = 28;
inline constexpr std::size_t kMessageHeaderSize = 16;
inline constexpr std::size_t kTrailerSize = 8;
inline constexpr std::size_t kCompactionHeaderSize = 8;
inline constexpr std::size_t kEmptyPacketSize = kHeaderSize + kTrailerSize;
inline constexpr std::size_t kStandardPacketLimit = 60000;

inline constexpr std::uint8_t kPacketKind = 2;

inline constexpr std::uint16_t kLogonRequest = 129;
inline constexpr std::uint16_t kLogonRefused = 192;
inline constexpr std::uint16_t kLogonAccepted = 193;

struct PacketHeader {
  std::uint8_t kind = kPacketKind;
  std::uint8_t version = 0;     ///< Bits 0-1: length format; 2-3: jumbo capability; 4-7: protocol version.
  std::uint8_t countHigh = 0;   ///< Bits 16-23 of `msgs`; in a logon request, the jumbo size asked for.
  std::uint8_t lengthHigh = 0;  ///< Bits 16-23 of `len`. libkavr's routers keep their version here.
  std::uint32_t pri = 0;
  std::uint32_t sd = 0;  ///< The client's socket descriptor.
  Address ip = {};
  std::uint32_t seqnum = 0;
  std::uint16_t msgs = 0;
  std::uint16_t len = 0;      ///< Of the whole packet.
  std::uint32_t bufsize = 0;  ///< The largest packet that the client takes.
};

struct MessageHeader {
  std::uint16_t type = 0;
  std::uint16_t length = 0;
  std::uint32_t userRef = 0;  ///< libcorvel calls it `sd`.
  Address ip = {};
  std::uint32_t ref = 0;
};

enum class CompactionMark : std::uint8_t { Plain = 0, Compacted = 1, Offered = 2 };

struct PacketTrailer {
  std::uint16_t port = 0;
  CompactionMark c = CompactionMark::Plain;
};

// Each of these reads or writes exactly the record's size at `at`.
void PacketHdrOut(char* at, const PacketHeader& header);
PacketHeader PacketHdrIn(const char* at);
void MsgOut(char* at, const MessageHeader& message);
MessageHeader MsgIn(const char* at);
void PacketTrlOut(char* at, const PacketTrailer& trailer);
PacketTrailer PacketTrlIn(const char* at);

/// The compaction header ends a compacted body, and holds the body's original length.
void CompHdrOut(char* at, std::uint32_t origlen);
std::uint32_t CompHdrIn(const char* at);

}  // namespace router
