#pragma once

#include <stdexcept>
#include <string>

namespace router {

/// A failure on the way to a connection, with the result code that the library's caller will get.
class ConnException : public std::runtime_error {
public:
  ConnException(int code, const std::string& text) : std::runtime_error(text), code_(code) {}

  int errcode() const { return code_; }

private:
  int code_;
};

}  // namespace router
