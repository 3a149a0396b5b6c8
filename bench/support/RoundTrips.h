#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace bench {

/// Prints the median time of a round trip, and its ratio to that of a bare TCP exchange of the given sizes. The two
/// alternate strictly trip by trip, so that both meet the same load on the machine and each always follows the other:
/// a bare trip that followed a bare one would find its far end's CPU just woken. Each block of trips gives a ratio of
/// the two medians, and the figure is the median of those ratios. A first block, not counted, warms both up. The
/// caller's thread has a CPU of its own, and the far ends of both kinds of trip share another, a pair that changes from
/// block to block (see PinnedCpus), unless the placement is free. A trip that leaves traces, such as an order, may be
/// timed fewer times.
void CompareWithLoopback(const std::string& name, std::size_t requestSize, std::size_t replySize,
                         const std::function<void()>& trip, int blocks = 100, int tripsPerBlock = 200);

/// Where the threads of a comparison run.
enum class Placement {
  /// On a pair of CPUs, as `PinnedCpus` keeps them.
  Pinned,
  /// Where the system puts them: for a trip whose far end does much work of its own on several threads, which one CPU
  /// would make wait for each other.
  Free,
};

/// The same for a trip that times itself, in microseconds: one that waits for its start, such as a table's next
/// refresh, counts from there.
void CompareTimedWithLoopback(const std::string& name, std::size_t requestSize, std::size_t replySize,
                              const std::function<double()>& timedTrip, int blocks, int tripsPerBlock,
                              Placement placement = Placement::Pinned);

}  // namespace bench
