#include "libvandrel/util/UlmarBuffer.h"

#include "libvandrel/common/ByteOrder.h"
#include "libvandrel/common/Format.h"

namespace vandrel {
namespace {

constexpr int32_t MaxStringLength = 65535;

}  // namespace

int32_t TUlmarBuffer::ReadInt() {
  if (BytesLeft() < sizeof(int32_t)) {
    throw EInputError(Format("Cannot read INTEGER value from input arguments: only %d bytes left", BytesLeft()));
  }
  const auto value = Load<uint32_t>(Take(sizeof(int32_t)));
  return static_cast<int32_t>(fOrder == TByteOrder::Network ? EBSwap(value) : value);
}

uint8_t TUlmarBuffer::ReadByte() {
  if (fBytes.empty()) {
    throw EInputError(Format("Cannot read BYTE value from input arguments: only %d bytes left", BytesLeft()));
  }
  return Load<uint8_t>(Take(1));
}

std::string_view TUlmarBuffer::ReadShortStr() {
  const uint8_t length = ReadByte();
  if (length > BytesLeft()) {
    throw EInputError(Format("Cannot read SHORTSTRING value of length %d from input arguments: only %d bytes left",
                             length, BytesLeft()));
  }
  return Take(length);
}

std::string_view TUlmarBuffer::ReadStr() {
  const int32_t length = ReadInt();
  if (length > MaxStringLength) {
    throw EInputError(Format("Too long STRING parameter: %d bytes, max allowed %d bytes", length, MaxStringLength));
  }
  if (length < 0 || static_cast<size_t>(length) > BytesLeft()) {
    throw EInputError(
        Format("Cannot read STRING value of length %d from input arguments: only %d bytes left", length, BytesLeft()));
  }
  return Take(length);
}

std::string_view TUlmarBuffer::ReadBytes(size_t count) {
  if (count > BytesLeft()) {
    throw EInputError(Format("Cannot read %d bytes from input arguments: only %d bytes left", count, BytesLeft()));
  }
  return Take(count);
}

void TUlmarBuffer::SkipBytes(size_t count) {
  if (count > BytesLeft()) {
    throw EInputError(Format("Cannot skip %d bytes from input arguments: only %d bytes left", count, BytesLeft()));
  }
  fBytes.remove_prefix(count);
}

std::string_view TUlmarBuffer::Take(size_t count) {
  const std::string_view bytes = fBytes.substr(0, count);
  fBytes.remove_prefix(count);
  return bytes;
}

}  // namespace vandrel
