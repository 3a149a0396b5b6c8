#include "router/logon/Credentials.h"

#include "router/ConnException.h"
#include "router/Text.h"
#include "router/logon/Scramble.h"

namespace router {
namespace {

const char* BrokenRule(const Credentials& credentials) {
  const auto& [userid, password, code, ip] = credentials;
  const bool scrambled = password.size() == kScrambledPasswordLength;
  if (userid.size() > kUserIdLength) return "UserID must be less than 12 symbols";
  if (!scrambled && password.size() != kPlainPasswordLength) return "Passowrd must be 10 or 13 symbols";
  if (!ip.empty() && code.empty()) return "Clientcode must be set when using ClientIP parameter";
  if (!code.empty() && code.size() != kClientCodeLength) return "Clientcode must be 8 symbols";
  if (ip.size() > kClientIpLength) return "ClientIP must be less than 15 symbols";
  if (!ip.empty() && !scrambled) return "ClientIP can be used only with scrambled passwords";
  return nullptr;
}

}  // namespace

std::string BuildLogonString(const Credentials& credentials, Attempt attempt, const Dialect& dialect) {
  if (const char* rule = BrokenRule(credentials)) throw ConnException(dialect.codes.badLogonString, rule);
  const auto& [userid, password, code, ip] = credentials;
  std::string logon = Format("%-12s%s%s", userid.c_str(), password.c_str(), code.c_str());
  if (!ip.empty()) logon += Format("%-15s", ip.c_str());
  return logon + (attempt == Attempt::First ? 'C' : 'R');
}

std::optional<ClassicLayout> ClassicLayoutOf(std::string_view logon) {
  for (const std::size_t password : {kPlainPasswordLength, kScrambledPasswordLength}) {
    for (const std::size_t ip : {std::size_t{0}, kClientIpLength}) {
      const std::size_t length = kUserIdLength + password + kClientCodeLength + ip;
      if (logon.size() == length || logon.size() == length + 1) return ClassicLayout{password, ip};
    }
  }
  return std::nullopt;
}

std::optional<Credentials> SplitClassicLogon(std::string_view logon, bool cryptmode, WallTime now) {
  const auto layout = ClassicLayoutOf(logon);
  if (!layout) return std::nullopt;
  const auto take = [&logon](std::size_t length) {
    std::string column(logon.substr(0, length));
    logon.remove_prefix(length);
    return column;
  };
  Credentials credentials{take(kUserIdLength), take(layout->passwordLength), take(kClientCodeLength),
                          take(layout->clientIpLength)};
  if (cryptmode && layout->passwordLength == kPlainPasswordLength) {
    credentials.password = Scramble(credentials.password, now);
  }
  return credentials;
}

}  // namespace router
