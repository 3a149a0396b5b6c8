#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "router/Dialect.h"
#include "router/Host.h"

namespace router {

inline constexpr std::size_t kUserIdLength = 12;
inline constexpr std::size_t kPlainPasswordLength = 10;
inline constexpr std::size_t kScrambledPasswordLength = 13;
inline constexpr std::size_t kClientCodeLength = 8;
inline constexpr std::size_t kClientIpLength = 15;

/// Who logs on.
struct Credentials {
  std::string userid;
  std::string password;
  std::string teclientid;
  std::string clientip;
};

enum class Attempt { First, Reconnect };

/// The text of the logon message. Throws `ConnException` when the credentials break a rule.
std::string BuildLogonString(const Credentials& credentials, Attempt attempt, const Dialect& dialect);

/// The variable columns of a classic logon string: user id, password, client code, client IP and an optional mark.
struct ClassicLayout {
  std::size_t passwordLength;
  std::size_t clientIpLength;
};

/// The layout that the length of `logon` stands for, if any.
std::optional<ClassicLayout> ClassicLayoutOf(std::string_view logon);

/// The columns of a classic logon string, blanks included. With `cryptmode` a plain password is scrambled.
std::optional<Credentials> SplitClassicLogon(std::string_view logon, bool cryptmode, WallTime now);

}  // namespace router
