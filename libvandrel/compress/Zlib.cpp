#include "libvandrel/compress/Zlib.h"

#define ZLIB_CONST
#include <algorithm>
#include <zlib.h>

#include "libvandrel/common/Format.h"

namespace vandrel {
namespace {

constexpr int MemoryLevel = 8;
constexpr size_t SyncFlushSize = 6;
constexpr size_t MinOutputStep = 64 * 1024;
/// The most that deflate makes of one byte.
constexpr size_t MaxInflation = 1032;

void SetInput(z_stream& stream, std::string_view input) {
  stream.next_in = reinterpret_cast<const Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
}

/// Makes room after the output, lets the step fill it, and cuts off what stayed unused.
template <class TStep>
int Produce(z_stream& stream, std::string& output, size_t room, TStep step) {
  const size_t used = output.size();
  output.resize(used + room);
  stream.next_out = reinterpret_cast<Bytef*>(output.data() + used);
  stream.avail_out = static_cast<uInt>(room);
  const int code = step(&stream, Z_SYNC_FLUSH);
  output.resize(output.size() - stream.avail_out);
  return code;
}

/// Inflates the input, but at most one byte more than `size`. The output grows with what really comes out, so that a
/// size announced by the peer costs no memory by itself.
int Inflate(z_stream& stream, std::string_view input, size_t size, std::string& output) {
  SetInput(stream, input);
  output.clear();
  int code = Z_OK;
  do {
    const size_t room = std::min(size + 1 - output.size(), std::max(output.size(), MinOutputStep));
    code = Produce(stream, output, room, inflate);
  } while (code == Z_OK && stream.avail_out == 0 && output.size() <= size);
  if (code != Z_BUF_ERROR) DCheck(code, "inflate");
  return code;
}

void CheckSize(const std::string& output, size_t size) {
  if (output.size() != size) throw EDecompressionError(Format("Decompressed data is not %d bytes long", size));
}

}  // namespace

std::string CompressBuf(std::string_view input) {
  uLongf size = compressBound(input.size());
  std::string output(size, '\0');
  const auto* source = reinterpret_cast<const Bytef*>(input.data());
  CCheck(compress(reinterpret_cast<Bytef*>(output.data()), &size, source, input.size()), "deflate");
  output.resize(size);
  return output;
}

std::string DecompressBuf(std::string_view input, size_t estimate, size_t limit) {
  z_stream stream{};
  DCheck(inflateInit(&stream), "inflateInit_");
  const std::unique_ptr<z_stream, decltype(&inflateEnd)> owner(&stream, inflateEnd);
  SetInput(stream, input);
  // An estimate is believed only as far as the input could inflate, so that a size that a peer states costs no
  // memory by itself.
  const size_t step = std::max<size_t>((input.size() + 255) / 256 * 256, 256);
  size_t room = estimate > 0 ? std::min(estimate, MaxInflation * input.size() + step) : step;
  std::string output;
  int code = Z_OK;
  do {
    // One byte past the limit shows that it was passed.
    if (limit - output.size() < room) room = limit - output.size() + 1;
    code = Produce(stream, output, room, inflate);
    room = step;
  } while (code == Z_OK && output.size() <= limit);
  if (output.size() > limit) throw EDecompressionError(Format("Decompressed data is longer than %d bytes", limit));
  if (code != Z_STREAM_END) DCheck(code, "inflate");
  return output;
}

TDeflateStream::TDeflateStream() : fZRec(std::make_unique<z_stream>()) {
  CCheck(deflateInit2(fZRec.get(), Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, MemoryLevel, Z_DEFAULT_STRATEGY),
         "deflateInit2");
}

TDeflateStream::~TDeflateStream() {
  deflateEnd(fZRec.get());
}

void TDeflateStream::Reset() {
  CCheck(deflateReset(fZRec.get()), "deflateReset");
}

void TDeflateStream::Compress(std::string_view input, std::string& output) {
  SetInput(*fZRec, input);
  output.clear();
  do {
    const int code = Produce(*fZRec, output, deflateBound(fZRec.get(), input.size()) + SyncFlushSize, deflate);
    if (code != Z_BUF_ERROR) CCheck(code, "deflate");
  } while (fZRec->avail_out == 0);
}

TInflateStream::TInflateStream() : fZRec(std::make_unique<z_stream>()) {
  DCheck(inflateInit2(fZRec.get(), -MAX_WBITS), "inflateInit2");
}

TInflateStream::~TInflateStream() {
  inflateEnd(fZRec.get());
}

void TInflateStream::Reset() {
  DCheck(inflateReset(fZRec.get()), "inflateReset");
}

void TInflateStream::Decompress(std::string_view input, size_t size, std::string& output) {
  Inflate(*fZRec, input, size, output);
  CheckSize(output, size);
}

}  // namespace vandrel
