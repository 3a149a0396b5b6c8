#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The pieces of which byte scripts are written. They share no code with the library.
namespace wire {

inline std::string Le(uint32_t value) {
  return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

inline std::string Be(uint32_t value) {
  return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

inline std::string Byte(int value) {
  return {char(value)};
}

/// A counted string, which is also the form of a message.
inline std::string Str(const std::string& text) {
  return Le(text.size()) + text;
}

inline std::string Padded(std::string text, size_t size) {
  text.resize(size);
  return text;
}

inline std::string Packet(uint32_t type, const std::string& body = {}) {
  return Be(type) + Be(body.size()) + Be(body.size()) + body;
}

/// 2024-01-31 12:00:00.25 UTC from a server of version 6.84.
inline std::string TimeBlock() {
  return Be(0x00060054) + Be(0) + Be(250000) + Be(1706702400);
}

inline std::string LogonReply(const std::string& server = "A", int session = 5) {
  return Packet(0, TimeBlock() + Str(server) + Str("gate") + Str("Welcome") + Le(session));
}

/// The answer of a gateway that doesn't balance, which is probed only once.
inline std::string NoBalance() {
  return Packet(1, std::string(16, '\0'));
}

}  // namespace wire
