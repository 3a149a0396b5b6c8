#include "router/logon/Scramble.h"

#include <cerrno>
#include <crypt.h>
#include <cstdint>
#include <memory>
#include <system_error>

#include "router/Text.h"
#include "router/logon/Credentials.h"

namespace router {
namespace {

constexpr std::size_t kSignificantLength = 8;

std::string Salt(WallTime now) {
  using namespace std::chrono_literals;
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz./0123456789";
  const auto time = now.time_since_epoch();
  auto mix = static_cast<std::int32_t>((time / 1s) ^ (time % 1s / 1us));
  mix ^= (mix >> 12) ^ (mix >> 24);
  return {kAlphabet[mix & 63], kAlphabet[(mix >> 6) & 63]};
}

}  // namespace

std::string Scramble(std::string_view password, WallTime now) {
  // The re-entrant form: no lock of ours could keep the other transport or the host out of crypt()'s static result.
  const auto state = std::make_unique<crypt_data>();
  const std::string key(password.substr(0, kSignificantLength));
  const char* scrambled = crypt_rn(key.c_str(), Salt(now).c_str(), state.get(), sizeof *state);
  if (!scrambled) throw std::system_error(errno, std::system_category(), "crypt");
  return scrambled;
}

bool ScrambleInto(const char* password, char* out, int size, WallTime now) {
  if (size <= static_cast<int>(kScrambledPasswordLength)) return false;
  CopyOut(Scramble(OrEmpty(password), now), out, size);
  return true;
}

}  // namespace router
