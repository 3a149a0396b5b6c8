#include "bench/support/RoundTrips.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/LoopbackPeer.h"

namespace bench {
namespace {

void TimeBlock(const std::function<void()>& trip, int trips, std::vector<double>& microseconds) {
  for (int i = 0; i < trips; ++i) {
    const auto start = std::chrono::steady_clock::now();
    trip();
    microseconds.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
}

double Median(std::vector<double>& values) {
  const auto middle = values.begin() + std::ssize(values) / 2;
  std::ranges::nth_element(values, middle);
  return *middle;
}

}  // namespace

void CompareWithLoopback(const std::string& name, std::size_t requestSize, std::size_t replySize,
                         const std::function<void()>& trip, int blocks, int tripsPerBlock) {
  CompareTimedWithLoopback(
      name, requestSize, replySize,
      [&trip] {
        const auto start = std::chrono::steady_clock::now();
        trip();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      },
      blocks, tripsPerBlock);
}

void CompareTimedWithLoopback(const std::string& name, std::size_t requestSize, std::size_t replySize,
                              const std::function<double()>& timedTrip, int blocks, int tripsPerBlock) {
  LoopbackPeer peer(requestSize, replySize);
  std::vector<double> ours;
  std::vector<double> bare;
  for (int block = 0; block < blocks; ++block) {
    for (int i = 0; i < tripsPerBlock; ++i) ours.push_back(timedTrip());
    TimeBlock([&peer] { peer.RoundTrip(); }, tripsPerBlock, bare);
  }
  std::printf("%s.us %.1f\n", name.c_str(), Median(ours));
  std::printf("%s.vs_loopback %.2f\n", name.c_str(), Median(ours) / Median(bare));
}

}  // namespace bench
