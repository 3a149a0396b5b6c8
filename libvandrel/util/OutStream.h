#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "libvandrel/common/ByteOrder.h"
#include "libvandrel/util/UlmarBuffer.h"

namespace vandrel {

/// Collects a request body or a snapshot; the counterpart of TUlmarBuffer. Rewinding keeps its memory.
class TOutStream {
public:
  explicit TOutStream(TByteOrder order = TByteOrder::Host) : fOrder(order) {}

  std::string_view Bytes() const { return fBytes; }
  size_t Position() const { return fBytes.size(); }
  void Rewind(size_t position = 0) { fBytes.resize(position); }

  void Write(std::string_view bytes) { fBytes += bytes; }
  void WriteByte(uint8_t value) { Write(BytesOf(value)); }
  void WriteInt(uint32_t value) { Write(BytesOf(fOrder == TByteOrder::Network ? EBSwap(value) : value)); }

  void WriteStr(std::string_view text) {
    WriteInt(static_cast<uint32_t>(text.size()));
    Write(text);
  }

  /// For a text of at most 255 bytes.
  void WriteShortStr(std::string_view text) {
    WriteByte(static_cast<uint8_t>(text.size()));
    Write(text);
  }

private:
  std::string fBytes;
  TByteOrder fOrder;
};

}  // namespace vandrel
