#pragma once

#include <string>
#include <string_view>

namespace simulator {

/// The server's end of one encrypted channel. Every call throws on bytes that it can't accept.
class ICipher {
public:
  virtual ~ICipher() = default;

  /// Answers one handshake message of the client.
  virtual std::string Handshake(std::string_view message) = 0;
  /// Each appends to the target, whose memory the caller keeps from message to message.
  virtual void Encrypt(std::string_view data, std::string& target) = 0;
  virtual void Decrypt(std::string_view data, std::string& target) = 0;
};

}  // namespace simulator
