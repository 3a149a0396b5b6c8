// Reads the input from its fifth byte on as a gzip file, in pieces whose size its first byte chooses, and as the
// compressed payload of a gateway packet in each of the ways a packet is compressed, for the size that the four bytes
// after the first announce.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "libvandrel/common/ByteOrder.h"
#include "libvandrel/common/UngzStream.h"
#include "libvandrel/compress/BZip2.h"
#include "libvandrel/compress/Zlib.h"

namespace {

template <class Action>
void Refusable(Action action) {
  try {
    action();
  } catch (const vandrel::EDecompressionError&) {
  } catch (const vandrel::CompressionError&) {
  }
}

void ReadGzip(std::string_view bytes, size_t piece) {
  Refusable([&] {
    vandrel::TungzStream stream(bytes);
    std::string block(piece, '\0');
    uint64_t total = 0;
    while (const size_t count = stream.Read(block.data(), piece)) {
      if (count > piece) std::abort();
      total += count;
    }
    if (total != stream.Size()) std::abort();
  });
}

/// Each way must give exactly the announced size or refuse the payload.
void ReadPayload(std::string_view payload, size_t size) {
  const auto exact = [size](const std::string& output) {
    if (output.size() != size) std::abort();
  };
  Refusable([&] { exact(vandrel::DecompressBuf(payload, size, size)); });
  Refusable([&] {
    vandrel::TInflateStream stream;
    std::string output;
    // The second packet meets the dictionary that the first one left, whether it was refused or not.
    for (int packet = 0; packet < 2; ++packet) {
      Refusable([&] {
        stream.Decompress(payload, size, output);
        exact(output);
      });
    }
  });
  if (vandrel::IsBZip2Loaded()) {
    Refusable([&] {
      std::string output;
      vandrel::BZip2Decompress(payload, size, output);
      exact(output);
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.size() < 5) return 0;
  ReadGzip(bytes.substr(5), static_cast<uint8_t>(bytes[0]) + 1);
  // A peer may announce any size; a few megabytes are as telling as gigabytes, and quicker.
  ReadPayload(bytes.substr(5), vandrel::Load<uint32_t>(bytes, 1) % (4u << 20));
  return 0;
}
