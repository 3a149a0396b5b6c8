#include "bench/support/RoundTrips.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "bench/support/LoopbackPeer.h"
#include "bench/support/PinnedCpus.h"
#include "bench/support/Timing.h"

namespace bench {
namespace {

double Microseconds(const auto& work) {
  return Seconds(work) * 1e6;
}

}  // namespace

void CompareWithLoopback(const std::string& name, std::size_t requestSize, std::size_t replySize,
                         const std::function<void()>& trip, int blocks, int tripsPerBlock) {
  CompareTimedWithLoopback(name, requestSize, replySize, [&trip] { return Microseconds(trip); }, blocks, tripsPerBlock);
}

void CompareTimedWithLoopback(const std::string& name, std::size_t requestSize, std::size_t replySize,
                              const std::function<double()>& timedTrip, int blocks, int tripsPerBlock,
                              Placement placement) {
  LoopbackPeer peer(requestSize, replySize);
  std::optional<PinnedCpus> cpus;
  if (placement == Placement::Pinned) cpus.emplace();
  std::vector<double> all;
  std::vector<double> ratios;
  // The first block warms up both sides, and is not counted.
  for (int block = -1; block < blocks; ++block) {
    if (cpus && block >= 0) cpus->Next();
    std::vector<double> ours;
    std::vector<double> bare;
    for (int i = 0; i < tripsPerBlock; ++i) {
      ours.push_back(timedTrip());
      bare.push_back(Microseconds([&peer] { peer.RoundTrip(); }));
    }
    if (block < 0) continue;
    all.insert(all.end(), ours.begin(), ours.end());
    ratios.push_back(Median(ours) / Median(bare));
  }
  std::printf("%s.us %.1f\n", name.c_str(), Median(all));
  std::printf("%s.vs_loopback %.2f\n", name.c_str(), Median(ratios));
  std::fflush(stdout);
}

}  // namespace bench
