#include "router/log/Secrets.h"

#include <algorithm>

#include "router/Text.h"
#include "router/logon/Credentials.h"
#include "router/packet/Wire.h"

namespace router {
namespace {

void Mask(std::string& text, std::size_t start, std::size_t length) {
  if (start < text.size()) std::fill_n(&text[start], std::min(length, text.size() - start), '*');
}

}  // namespace

std::string MaskConnectionString(std::string_view text, const Dialect& dialect) {
  constexpr std::string_view kKey = "password";
  const std::string lower = ToLower(text);
  std::string masked(text);
  for (std::size_t key = lower.find(kKey); key != lower.npos;) {
    const std::size_t value = lower.find_first_not_of(" \t=", key + kKey.size());
    const std::size_t end = lower.find_first_of(dialect.lineSeparators, value);
    Mask(masked, value, end - value);
    key = lower.find(kKey, end);
  }
  return masked;
}

std::string MaskLogonString(std::string_view logon, std::size_t passwordLength) {
  std::string masked(logon);
  Mask(masked, kUserIdLength, passwordLength);
  return masked;
}

std::string MaskClassicLogon(std::string_view logon) {
  const auto layout = ClassicLayoutOf(logon);
  return MaskLogonString(logon, layout ? layout->passwordLength : logon.size());
}

std::string MaskMessageData(int type, std::string_view data) {
  return type == kLogonRequest ? std::string(data.size(), '*') : std::string(data);
}

}  // namespace router
