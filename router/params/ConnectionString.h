#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "router/Dialect.h"
#include "router/Host.h"
#include "router/params/ConnectionParameters.h"

namespace router {

/// The result code of both libraries for a value that breaks its key's rule.
inline constexpr int kValueRejected = -1;

// The kinds of value that a key takes. A key without a `field` is checked and has no effect.

struct TextKey {
  std::string ConnectionParameters::* field;
};
struct CredentialKey {
  std::string Credentials::* field;
};
struct FlagKey {
  bool ConnectionParameters::* field = nullptr;
};
struct NumberKey {
  int ConnectionParameters::* field = nullptr;
};
/// A number within bounds. Where the bounds leave out 0, it asks for the default.
struct RangeKey {
  int ConnectionParameters::* field;
  int lower;
  int upper;
};

struct Key {
  std::string_view name;
  std::variant<TextKey, CredentialKey, FlagKey, NumberKey, RangeKey> rule;
};

struct ParsedConnectionString {
  ConnectionParameters parameters;  ///< With the password as the logon sends it.
  std::string warnings;
};

/// Reads name=value lines with the keys common to both libraries and a library's `ownKeys`.
/// Throws `ConnException` with the warnings so far and the error.
ParsedConnectionString ParseConnectionString(std::string_view text, const Dialect& dialect,
                                             std::span<const Key> ownKeys, WallTime now);

}  // namespace router
