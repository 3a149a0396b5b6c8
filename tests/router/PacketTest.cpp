#include <gmock/gmock.h>

#include "libcorvel/core/Dialect.h"
#include "libkavr/core/Dialect.h"
#include "router/net/Socket.h"
#include "router/packet/Reply.h"
#include "router/packet/Request.h"
#include "tests/router/support/RouterFixture.h"

namespace router {
namespace {

using simulator::routing::Decode;
using simulator::routing::Encode;
using test::Bytes;

std::string Compacted(const std::string& data, std::size_t limit) {
  Request request(limit);
  request.Start({.bufsize = static_cast<std::uint32_t>(limit)});
  EXPECT_TRUE(request.Add({.type = 1}, data));
  request.Finish(CompactionMark::Plain);
  request.Compact();
  return std::string(request.Bytes());
}

std::optional<InflateError> Feed(Reply& reply, const std::string& packet) {
  reply.Restart();
  EXPECT_EQ(reply.Received(packet.copy(reply.Room().data(), reply.Room().size())), Reply::Progress::Complete);
  return reply.Open();
}

TEST(Request, IsCompactedOnlyWhenZlibShortensIt) {
  const std::string packet = Compacted(std::string(984, 'x'), 60000);
  EXPECT_THAT(packet, testing::EndsWith(Bytes("000003e8 00000000  0000 01 00 03 00 0000")));
  EXPECT_EQ(Decode(packet).messages.at(0).data, std::string(984, 'x'));
  EXPECT_EQ(Decode(Compacted(test::Noise(984), 60000)).mark, 0);
}

TEST(Request, NeverGrowsPastItsLimitByCompaction) {
  int grown = 0;
  for (std::size_t run = 0; run < 100; ++run) {
    const std::string data = std::string(run, '\0') + test::Noise(1348 - run);
    grown += Compacted(data, 60000).size() > 1400;
    EXPECT_LE(Compacted(data, 1400).size(), 1400u);
  }
  EXPECT_GT(grown, 0);
}

TEST(Reply, InflatesABodyOfExactlyItsLimitAndNoMore) {
  Reply reply(kavr::kDialect, 10000, 60000);
  EXPECT_FALSE(Feed(reply, Encode({.mark = 1, .messages = {{.data = std::string(59984, 'x')}}})));
  EXPECT_EQ(reply.Read(0).value().data.size(), 59984u);
  EXPECT_TRUE(Feed(reply, Encode({.mark = 1, .messages = {{.data = std::string(59985, 'x')}}})));
  EXPECT_EQ(reply.Count(), 0u);
}

TEST(Reply, RefusesACompactedBodyThatIsTooShortOrMisstatesItsLength) {
  Reply reply(kavr::kDialect, 10000, 60000);
  EXPECT_TRUE(Feed(reply, Bytes("02000000 00000001 00000000 00000000 00000001 0001 0027 00000000  'abc' "
                                "0000 01 00 03 00 0000")));
  std::string packet = Encode({.mark = 1, .messages = {{.data = "abcd"}}});
  ++packet[packet.size() - 13];
  const InflateError error = Feed(reply, packet).value();
  EXPECT_EQ(std::tuple(error.zlibCode, error.length, error.origlen), std::tuple(0, 20, 21));
}

TEST(Reply, ReadsMessagesInAnyOrderButNeverPastThePacket) {
  std::string packet = Encode({.messages = {{.data = "a"}, {.data = ""}, {.data = "ccc"}, {.data = "dd"}}});
  ++packet[packet.size() - 8 - 2 - 13];
  Reply reply(kavr::kDialect, 10000, 60000);
  Feed(reply, packet);
  EXPECT_EQ(reply.Read(2).value().data, "ccc");
  EXPECT_FALSE(reply.Read(3));
  EXPECT_EQ(reply.Read(0).value().data, "a");
  EXPECT_EQ(reply.Read(1).value().data, "");
  EXPECT_FALSE(reply.Read(4));
}

TEST(Reply, TakesTheMarkAndTheHighBytesAsItsLibraryDoes) {
  std::string packet = Encode({.version = 0x45, .mark = 1, .messages = {{.data = "abcd"}}});
  packet[2] = 1;
  packet[packet.size() - 6] = 2;
  Reply extended(corvel::kDialect, 10000, 10000);
  Reply classic(kavr::kDialect, 10000, 10000);
  Feed(extended, packet);
  Feed(classic, packet);
  EXPECT_EQ(extended.Read(0).value().data, "abcd");
  EXPECT_EQ(extended.Count(), 0x10001u);
  EXPECT_EQ(classic.Length(), packet.size());
  EXPECT_EQ(classic.Count(), 1u);
}

TEST(Socket, WritesTheRestAfterAShortSend) {
  test::SimulatedHost host;
  auto& server = host.routers.emplace_back();
  const Socket socket(SOCK_STREAM);
  socket.SetOption(SOL_SOCKET, SO_SNDBUF, 2048);
  const sockaddr_in to = Endpoint{test::Ip("127.0.0.1"), server.Options().tcpPort}.Native();
  ASSERT_EQ(connect(socket.Descriptor(), reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
  socket.MakeNonBlocking();
  const auto serving = server.Run();

  SystemHost machine;
  const std::string packet = Compacted(test::Noise(59000), 60000);
  const Instant deadline = machine.Now() + std::chrono::seconds(30);
  ASSERT_EQ(socket.SendAll(machine, packet, deadline), 0);
  ASSERT_EQ(socket.Await(machine, POLLIN, deadline), 0);
  EXPECT_TRUE(server.Packets().at(0) == packet);
}

}  // namespace
}  // namespace router
