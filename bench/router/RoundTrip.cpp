// The time to build, send and read back a one-message packet through each shared library and the stand-in router,
// against a bare TCP exchange of the same sizes. The ".compacted" figures add zlib's work on both sides, which the bare
// exchange doesn't do.

#include <stdexcept>
#include <string>

#include "bench/support/RoundTrips.h"
#include "libcorvel/corvel.h"
#include "libkavr/kavr.h"
#include "simulator/router/Router.h"

namespace {

constexpr int kMessageSize = 200;
constexpr int kPacketSize = 28 + 16 + kMessageSize + 8;

void Check(int result) {
  if (result != 0) throw std::runtime_error("a call failed with " + std::to_string(result));
}

void MeasureKavr(const std::string& name, const std::string& settings, const std::string& data) {
  char text[100];
  int idx = -1;
  Check(KelmaConnect(settings.c_str(), sizeof text, text, &idx));
  bench::CompareWithLoopback(name, kPacketSize, kPacketSize, [&] {
    TKAVRMsg message;
    Check(KAVRSend(idx, 1, data.data(), kMessageSize));
    Check(KAVRRecv(idx, 1));
    Check(KAVRMessage(idx, 0, &message));
  });
  Check(KAVRDisconnect(idx));
}

void MeasureCorvel(const std::string& name, const std::string& settings, const std::string& data) {
  char text[100];
  unsigned size = sizeof text;
  int cidx = -1;
  Check(PXOConnNew(settings.c_str(), 0, nullptr, nullptr, &cidx, text, &size));
  bench::CompareWithLoopback(name, kPacketSize, kPacketSize, [&] {
    TPXOMsg message{.type = 1, .len = kMessageSize};
    const char* echoed = nullptr;
    int handle = -1;
    Check(PXOSndpktNew(cidx, 0, nullptr, &handle));
    Check(PXOSndpktAddMsg(handle, &message, data.data()));
    Check(PXOSndpktSend(handle));
    Check(PXORcvpktWait(cidx, 0, &handle));
    Check(PXORcvpktGetMsg(handle, &message, &echoed));
    Check(PXORcvpktRelease(handle));
  });
  Check(PXOConnDestroy(cidx));
}

}  // namespace

int main() {
  simulator::routing::Router router({.keepsHistory = false});
  const auto serving = router.Run();
  const std::string compacted =
      "directconnect=1\nbroadcast=127.0.0.1\nuserid=TRADER\npassword=secret\nloglevel=0\nservice=" + router.Service();
  const std::string plain = compacted + "\ncompressionmode=0";
  const std::string data(kMessageSize, 'x');

  MeasureKavr("kavr.round_trip", plain, data);
  MeasureCorvel("corvel.round_trip", plain, data);
  MeasureKavr("kavr.round_trip.compacted", compacted, data);
  MeasureCorvel("corvel.round_trip.compacted", compacted, data);
}
