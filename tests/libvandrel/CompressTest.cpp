#include <random>
#include <zlib.h>

#include <gmock/gmock.h>

#include "libvandrel/compress/Zlib.h"

namespace vandrel {
namespace {

/// Lines of the kind that requests carry, different from packet to packet but much alike.
std::string Body(size_t size, unsigned seed) {
  std::minstd_rand random(seed);
  std::string body;
  while (body.size() < size) {
    body += "ORDER|SEC" + std::to_string(random() % 50) + "|PRICE=" + std::to_string(random() % 10000) +
            "|QTY=" + std::to_string(random() % 1000) + "|CLIENT-" + std::to_string(random() % 30) + "\n";
  }
  body.resize(size);
  return body;
}

/// The far end: one raw inflate of the full window, kept across packets.
class Peer {
public:
  Peer() { EXPECT_EQ(inflateInit2(&stream_, -MAX_WBITS), Z_OK); }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  ~Peer() { inflateEnd(&stream_); }

  std::string Expand(std::string_view packet, size_t size) {
    std::string body(size + 1, '\0');
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packet.data()));
    stream_.avail_in = static_cast<uInt>(packet.size());
    stream_.next_out = reinterpret_cast<Bytef*>(body.data());
    stream_.avail_out = static_cast<uInt>(body.size());
    EXPECT_EQ(inflate(&stream_, Z_SYNC_FLUSH), Z_OK);
    EXPECT_EQ(stream_.avail_in, 0u) << "the packet holds more than its body";
    body.resize(body.size() - stream_.avail_out);
    return body;
  }

private:
  z_stream stream_{};
};

TEST(DecompressBuf, GrowsPastAShortEstimateButNotPastItsLimit) {
  const std::string body = Body(300'000, 1);
  const std::string packed = CompressBuf(body);
  for (const size_t estimate : {size_t{0}, size_t{1000}, body.size(), size_t{2'000'000'000}}) {
    EXPECT_EQ(DecompressBuf(packed, estimate), body) << estimate;
  }
  EXPECT_EQ(DecompressBuf(CompressBuf(""), 0), "");
  EXPECT_EQ(DecompressBuf(packed, 10, body.size()), body);
  EXPECT_THAT([&] { DecompressBuf(packed, 10, body.size() - 1); },
              testing::ThrowsMessage<EDecompressionError>("Decompressed data is longer than 299999 bytes"));
  EXPECT_THAT([&] { DecompressBuf(packed.substr(0, packed.size() / 2), body.size()); },
              testing::ThrowsMessage<EDecompressionError>("ZLib error -5: 'buffer error' in inflate"));
}

TEST(DeflateStream, GivesAPeerEachPacketWholeAcrossManyTimesItsHistory) {
  TDeflateStream deflater;
  Peer peer;
  std::string packet;
  size_t taken = 0;
  size_t sent = 0;
  for (unsigned i = 0; i < 120; ++i) {
    const std::string body = Body(i % 10 == 0 ? 70000 : 9 + i * 37 % 900, i);
    deflater.Compress(body, packet);
    ASSERT_EQ(peer.Expand(packet, body.size()), body) << "packet " << i;
    taken += body.size();
    sent += packet.size();
  }
  EXPECT_LT(sent, taken / 2);
}

TEST(DeflateStream, StartsAFreshHistoryWhenReset) {
  TDeflateStream deflater;
  std::string packet;
  deflater.Compress(Body(500, 1), packet);
  deflater.Reset();
  deflater.Compress(Body(500, 1), packet);
  EXPECT_EQ(Peer().Expand(packet, 500), Body(500, 1));
}

}  // namespace
}  // namespace vandrel
