#include "simulator/router/Session.h"

#include <crypt.h>
#include <memory>
#include <utility>

namespace simulator::routing {
namespace {

constexpr std::uint32_t kLogon = 129;
constexpr std::uint32_t kRefused = 192;
constexpr std::uint32_t kAccepted = 193;
constexpr int kJumboOffer = 0x44;
constexpr int kJumboVersion = 0x45;

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

/// A logon string is 12 columns of user id, a password of 10 (plain) or 13 (scrambled), optional columns, and C or R.
bool IsValid(const std::string& logon, const Policy& policy) {
  if (logon.size() < 23 || !logon.starts_with(Padded(policy.user, 12))) return false;
  if (logon.back() != 'C' && logon.back() != 'R') return false;
  const std::string password = Padded(policy.password, 10);
  if (logon.substr(12, 10) == password) return true;
  const auto state = std::make_unique<crypt_data>();
  const char* scrambled = crypt_rn(password.c_str(), logon.substr(12, 2).c_str(), state.get(), sizeof *state);
  return scrambled && logon.substr(12, 13) == scrambled;
}

}  // namespace

Packet Session::Answer(const Packet& request, const Policy& policy) {
  if (!loggedOn_) return LogOn(request, policy);
  Packet reply{.version = jumbo_ ? kJumboVersion : request.version,
               .priority = request.priority,
               .seqnum = request.seqnum,
               .mark = compacts_ && request.mark == Packet::kCompacted ? Packet::kCompacted : 0};
  for (const Message& message : request.messages) {
    reply.messages.insert(reply.messages.end(), message.type == kRepeat ? message.userRef : 1, message);
  }
  return reply;
}

Packet Session::LogOn(const Packet& request, const Policy& policy) {
  loggedOn_ =
      request.messages.size() == 1 && request.messages[0].type == kLogon && IsValid(request.messages[0].data, policy);
  if (!loggedOn_) return {.messages = {{.type = kRefused, .data = "Wrong user or password"}}};
  compacts_ = policy.grantsCompaction && request.mark == Packet::kOffersCompaction;
  jumbo_ = policy.grantsJumbo && request.version == kJumboOffer && request.jumboSize > 0;
  return {.version = jumbo_ ? kJumboVersion : 0,
          .mark = compacts_ ? Packet::kCompacted : 0,
          .messages = {{.type = kAccepted, .data = "Welcome"}}};
}

}  // namespace simulator::routing
