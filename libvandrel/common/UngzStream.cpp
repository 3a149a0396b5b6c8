#include "libvandrel/common/UngzStream.h"

#define ZLIB_CONST
#include <algorithm>
#include <climits>
#include <zlib.h>

#include "libvandrel/common/ByteOrder.h"
#include "libvandrel/common/ZlibErrors.h"

namespace vandrel {
namespace {

constexpr std::string_view Magic = "\x1F\x8B";
constexpr const char* InvalidFormat = "Invalid format of .gz-file";
constexpr const char* InvalidExtra = "Corrupted extra data of .gz-file";
constexpr const char* InvalidTrailer = "Invalid trailer in .gz-file";

enum THeaderFlag : uint8_t { HeaderCrc = 0x02, Extra = 0x04, Name = 0x08, Comment = 0x10, Reserved = 0xE0 };

uInt Clamp(size_t size) {
  return static_cast<uInt>(std::min<size_t>(size, UINT_MAX));
}

}  // namespace

TungzStream::TungzStream(std::string_view source) : fSource(source) {
  if (!fSource.starts_with(Magic)) return;
  ReadHeader();
  fZRec = std::make_unique<z_stream>();
  DCheck(inflateInit2(fZRec.get(), -MAX_WBITS), "inflateInit2_");
}

TungzStream::~TungzStream() {
  if (fZRec) inflateEnd(fZRec.get());
}

size_t TungzStream::Read(char* buffer, size_t count) {
  if (!fZRec) {
    count = fSource.copy(buffer, count);
    fSource.remove_prefix(count);
    fSize += count;
    return count;
  }
  size_t produced = 0;
  while (produced < count && !fFinished) produced += Inflate(buffer + produced, count - produced);
  return produced;
}

std::string TungzStream::ReadAll() {
  std::string data;
  char block[16384];
  while (const size_t count = Read(block, sizeof block)) data.append(block, count);
  return data;
}

void TungzStream::ReadHeader() {
  const std::string_view head = Take(4, InvalidFormat);
  const auto flags = static_cast<uint8_t>(head[3]);
  if (head[2] != Z_DEFLATED || (flags & Reserved)) throw EDecompressionError("Invalid encoding method of .gz-file");
  Take(6, InvalidFormat);
  if (flags & Extra) Take(Load<uint16_t>(Take(2, InvalidExtra)), InvalidExtra);
  if (flags & Name) fFileName = TakeText();
  if (flags & Comment) fComments = TakeText();
  if (flags & HeaderCrc) Take(2, InvalidFormat);
}

size_t TungzStream::Inflate(char* buffer, size_t count) {
  auto* output = reinterpret_cast<Bytef*>(buffer);
  fZRec->next_in = reinterpret_cast<const Bytef*>(fSource.data());
  fZRec->avail_in = Clamp(fSource.size());
  fZRec->next_out = output;
  fZRec->avail_out = Clamp(count);
  const int code = inflate(fZRec.get(), Z_NO_FLUSH);
  if (code == Z_BUF_ERROR) throw EDecompressionError(InvalidTrailer);
  DCheck(code, "inflate");

  const auto produced = static_cast<uInt>(fZRec->next_out - output);
  fSource.remove_prefix(Clamp(fSource.size()) - fZRec->avail_in);
  fCRC = static_cast<uint32_t>(crc32(fCRC, output, produced));
  fSize += produced;
  if (code == Z_STREAM_END) CheckTrailer();
  return produced;
}

void TungzStream::CheckTrailer() {
  fFinished = true;
  const std::string_view trailer = Take(8, InvalidTrailer);
  if (Load<uint32_t>(trailer) != fCRC) throw EDecompressionError("CRC error in .gz-file");
  if (Load<uint32_t>(trailer, 4) != static_cast<uint32_t>(fSize)) {
    throw EDecompressionError("Data length mismatch in .gz-file");
  }
}

std::string_view TungzStream::Take(size_t count, const char* errorText) {
  if (fSource.size() < count) throw EDecompressionError(errorText);
  const std::string_view bytes = fSource.substr(0, count);
  fSource.remove_prefix(count);
  return bytes;
}

std::string TungzStream::TakeText() {
  std::string text(fSource.substr(0, fSource.find('\0')));
  Take(text.size() + 1, "Corrupted null-terminated string in .gz-file");
  return text;
}

}  // namespace vandrel
