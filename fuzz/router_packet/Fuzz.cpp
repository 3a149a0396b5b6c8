#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "libcorvel/core/Dialect.h"
#include "libkavr/core/Dialect.h"
#include "router/packet/Reply.h"

namespace {

/// Small, so that short inputs reach the ends of the areas.
constexpr std::size_t kLimit = 512;

void ReadMessages(router::Reply& reply) {
  const std::string_view body = reply.Body();
  const auto read = [&](std::uint32_t number) {
    const auto message = reply.Read(number);
    if (message && (message->data.begin() < body.begin() || message->data.end() > body.end())) std::abort();
    return message.has_value();
  };
  std::uint32_t count = 0;
  while (read(count)) ++count;
  if (body.size() > kLimit || count > reply.Count() || (count > 0 && !read(count / 2))) std::abort();
}

/// Delivers `stream` as a socket would, in pieces of at most `piece` bytes.
void Receive(const router::Dialect& dialect, std::string_view stream, std::size_t piece) {
  router::Reply reply(dialect, kLimit, kLimit);
  while (!stream.empty() && !reply.Room().empty()) {
    const std::size_t count = stream.copy(reply.Room().data(), std::min(piece, reply.Room().size()));
    stream.remove_prefix(count);
    if (reply.Received(count) == router::Reply::Progress::Complete) {
      reply.Open();
      reply.Restart();
    }
    ReadMessages(reply);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view stream(reinterpret_cast<const char*>(data), size);
  for (const router::Dialect* dialect : {&kavr::kDialect, &corvel::kDialect}) {
    for (const std::size_t piece : {std::size_t{1}, kLimit}) Receive(*dialect, stream, piece);
  }
  return 0;
}
