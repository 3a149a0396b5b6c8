#include "simulator/gateway/wire/Compressors.h"

#include <bzlib.h>
#include <new>

#include "simulator/gateway/wire/Bytes.h"

namespace simulator {
namespace {

constexpr int kRawWindow = -15;
constexpr int kMemoryLevel = 8;
constexpr size_t kFlushMargin = 16;

Bytef* Raw(std::string_view bytes) {
  return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}

/// Runs all the input through a stream into a buffer of at most `room` bytes.
std::string Pump(z_stream& stream, int (*step)(z_streamp, int), std::string_view input, size_t room) {
  std::string output(room, '\0');
  stream.next_in = Raw(input);
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = Raw(output);
  stream.avail_out = static_cast<uInt>(room);
  if (step(&stream, Z_SYNC_FLUSH) != Z_OK || stream.avail_in != 0) throw ProtocolError("Bad deflate stream");
  output.resize(room - stream.avail_out);
  return output;
}

}  // namespace

DeflateStreams::DeflateStreams() {
  if (deflateInit2(&out_, Z_BEST_SPEED, Z_DEFLATED, kRawWindow, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK ||
      inflateInit2(&in_, kRawWindow) != Z_OK) {
    deflateEnd(&out_);
    throw std::bad_alloc();
  }
}

DeflateStreams::~DeflateStreams() {
  deflateEnd(&out_);
  inflateEnd(&in_);
}

std::string DeflateStreams::Deflate(std::string_view data) {
  return Pump(out_, deflate, data, deflateBound(&out_, data.size()) + kFlushMargin);
}

std::string DeflateStreams::Inflate(std::string_view data, size_t size) {
  std::string output = Pump(in_, inflate, data, size + 1);
  if (output.size() != size) throw ProtocolError("The request does not expand to its stated length");
  return output;
}

std::string ZlibCompress(std::string_view data) {
  uLongf size = compressBound(data.size());
  std::string output(size, '\0');
  if (compress2(Raw(output), &size, Raw(data), data.size(), Z_BEST_SPEED) != Z_OK) throw std::bad_alloc();
  output.resize(size);
  return output;
}

std::string ZlibExpand(std::string_view data, size_t size) {
  std::string output(size, '\0');
  uLongf produced = size;
  if (uncompress(Raw(output), &produced, Raw(data), data.size()) != Z_OK || produced != size) {
    throw ProtocolError("The request does not expand to its stated length");
  }
  return output;
}

std::string Bzip2Compress(std::string data) {
  const auto dataSize = static_cast<unsigned>(data.size());
  unsigned size = dataSize + dataSize / 100 + 601;  // The worst case that bzip2 documents.
  std::string output(size, '\0');
  if (BZ2_bzBuffToBuffCompress(output.data(), &size, data.data(), dataSize, 1, 0, 0) != BZ_OK) throw std::bad_alloc();
  output.resize(size);
  return output;
}

}  // namespace simulator
