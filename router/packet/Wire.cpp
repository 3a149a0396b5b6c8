#include "router/packet/Wire.h"

#include <arpa/inet.h>
#include <cstring>

namespace router {
namespace {

constexpr std::uint8_t kTrailerMarker = 3;

// Converts between host and wire order, either way.
std::uint8_t Swapped(std::uint8_t value) {
  return value;
}
std::uint16_t Swapped(std::uint16_t value) {
  return htons(value);
}
std::uint32_t Swapped(std::uint32_t value) {
  return htonl(value);
}
Address Swapped(Address value) {
  return value;
}
CompactionMark Swapped(CompactionMark value) {
  return value;
}

template <class... Field>
void Put(char* at, Field... fields) {
  ((fields = Swapped(fields), std::memcpy(at, &fields, sizeof fields), at += sizeof fields), ...);
}

template <class... Field>
void Get(const char* at, Field&... fields) {
  ((std::memcpy(&fields, at, sizeof fields), fields = Swapped(fields), at += sizeof fields), ...);
}

}  // namespace

void PacketHdrOut(char* at, const PacketHeader& h) {
  Put(at, h.kind, h.version, h.countHigh, h.lengthHigh, h.pri, h.sd, h.ip, h.seqnum, h.msgs, h.len, h.bufsize);
}

PacketHeader PacketHdrIn(const char* at) {
  PacketHeader h;
  Get(at, h.kind, h.version, h.countHigh, h.lengthHigh, h.pri, h.sd, h.ip, h.seqnum, h.msgs, h.len, h.bufsize);
  return h;
}

void MsgOut(char* at, const MessageHeader& message) {
  Put(at, message.type, message.length, message.userRef, message.ip, message.ref);
}

MessageHeader MsgIn(const char* at) {
  MessageHeader message;
  Get(at, message.type, message.length, message.userRef, message.ip, message.ref);
  return message;
}

void PacketTrlOut(char* at, const PacketTrailer& trailer) {
  Put(at, trailer.port, trailer.c, std::uint8_t{}, kTrailerMarker, std::uint8_t{}, std::uint16_t{});
}

PacketTrailer PacketTrlIn(const char* at) {
  PacketTrailer trailer;
  Get(at, trailer.port, trailer.c);
  return trailer;
}

void CompHdrOut(char* at, std::uint32_t origlen) {
  Put(at, origlen, std::uint32_t{});
}

std::uint32_t CompHdrIn(const char* at) {
  std::uint32_t origlen = 0;
  Get(at, origlen);
  return origlen;
}

}  // namespace router
