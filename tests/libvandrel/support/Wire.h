#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The pieces of which byte scripts are written. They share no code with the library.
namespace wire {

inline std::string Le32(uint32_t value) {
  return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

inline std::string Be32(uint32_t value) {
  return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

inline std::string U8(int value) {
  return {char(value)};
}

/// A counted string, which is also the form of a message.
inline std::string Str(const std::string& text) {
  return Le32(text.size()) + text;
}

inline std::string Padded(std::string text, size_t size) {
  text.resize(size);
  return text;
}

inline std::string Packet(uint32_t type, const std::string& body = {}) {
  return Be32(type) + Be32(body.size()) + Be32(body.size()) + body;
}

/// A TLS 1.2 peer's goodbye before its keys are in use: a plain alert record of two bytes, warning and close_notify.
inline const std::string kPlainGoodbye{"\x15\x03\x03\x00\x02\x01\x00", 7};

/// 2024-01-31 12:00:00.25 UTC from a server of version 6.84.
inline std::string TimeBlock() {
  return Be32(0x00060054) + Be32(0) + Be32(250000) + Be32(1706702400);
}

inline std::string LogonReply(const std::string& server = "A", int session = 5) {
  return Packet(0, TimeBlock() + Str(server) + Str("gate") + Str("Welcome") + Le32(session));
}

/// The answer of a gateway that doesn't balance, which is probed only once.
inline std::string NoBalance() {
  return Packet(1, std::string(16, '\0'));
}

}  // namespace wire
