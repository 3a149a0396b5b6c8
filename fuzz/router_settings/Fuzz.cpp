#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "libcorvel/core/Dialect.h"
#include "libkavr/core/Dialect.h"
#include "libkavr/core/Parameters.h"
#include "router/ConnException.h"
#include "router/discovery/AddressList.h"
#include "router/discovery/ServicePorts.h"
#include "router/log/Secrets.h"
#include "router/logon/Credentials.h"

namespace {

const router::WallTime kNow{std::chrono::seconds(1700000000)};

template <class Action>
void Refusable(Action action) {
  try {
    action();
  } catch (const router::ConnException&) {
  }
}

/// What a connect does with a caller's settings before it sends anything.
void Settle(const router::Dialect& dialect, std::string_view text) {
  if (router::MaskConnectionString(text, dialect).size() != text.size()) std::abort();
  Refusable([&] {
    const auto parsed =
        &dialect == &kavr::kDialect ? kavr::InitFromString(text, kNow) : corvel::PxoParseConnectionString(text, kNow);
    const router::ConnectionParameters& parameters = parsed.parameters;
    router::ParseIpMaskList(parameters.broadcast, router::Classful::Yes, 1);
    router::ParseIpMaskList(parameters.ipsrcorder, router::Classful::No, 1);
    if (parameters.service.find_first_of("/_") != parameters.service.npos) {
      router::ResolveService(parameters.service, dialect);
    }
    router::BuildLogonString(parameters.credentials, router::Attempt::First, dialect);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const router::Dialect* dialect : {&kavr::kDialect, &corvel::kDialect}) Settle(*dialect, text);
  if (router::MaskClassicLogon(text).size() != text.size()) std::abort();
  if (const auto credentials = router::SplitClassicLogon(text, true, kNow)) {
    Refusable([&] { router::BuildLogonString(*credentials, router::Attempt::Reconnect, kavr::kDialect); });
  }
  return 0;
}
