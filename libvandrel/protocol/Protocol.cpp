#include "libvandrel/protocol/Protocol.h"

#include <algorithm>

#include "libvandrel/common/ByteOrder.h"

namespace vandrel {
namespace {

constexpr int CodeShift = 16;
constexpr int64_t MaxCode = 1023;
constexpr int64_t CoarseStep = 4000;

/// The microsecond codec has 7 bits of mantissa and 3 of an exponent of 4; one code stands for all that is too long.
constexpr int64_t MantissaLimit = 128;
constexpr int64_t MaxExactTime = 0x7F0000;
constexpr int64_t OverflowCode = 896;
constexpr int64_t OverflowTime = 0x800000;

int64_t MicrosecondCode(int64_t time) {
  if (time > MaxExactTime) return OverflowCode;
  int64_t exponent = -1;
  do {
    time = (time + 3) / 4;
    ++exponent;
  } while (time >= MantissaLimit);
  return exponent * MantissaLimit + time;
}

int64_t CoarseCode(int64_t time) {
  return (std::min(time, MaxCode * CoarseStep) + CoarseStep - 1) / CoarseStep;
}

}  // namespace

TPacketHdr HtonPacketHdr(TPacketHdr header) {
  return {EBSwap(header.MsgType), EBSwap(header.MsgLen), EBSwap(header.UncLen)};
}

TPacketHdr NtohPacketHdr(std::string_view bytes) {
  return HtonPacketHdr(Load<TPacketHdr>(bytes));
}

uint32_t EncodeTripTime(int64_t microseconds, bool microsecondCodec) {
  if (microseconds < 0) return 0;
  return static_cast<uint32_t>(microsecondCodec ? MicrosecondCode(microseconds) : CoarseCode(microseconds))
         << CodeShift;
}

int64_t DecodeTripTime(uint32_t msgType) {
  const int64_t code = msgType >> CodeShift & MaxCode;
  return code == OverflowCode ? OverflowTime : (code % MantissaLimit) << 2 * (code / MantissaLimit + 1);
}

}  // namespace vandrel
