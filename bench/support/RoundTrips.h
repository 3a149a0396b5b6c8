#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace bench {

/// Prints the median time of a round trip, and its ratio to that of a bare TCP exchange of the given sizes. The two
/// alternate trip by trip, each going first in turn, so that both meet the same load on the machine and neither always
/// meets what the other leaves behind; each block of trips gives a ratio of the two medians, and the figure is the
/// median of those ratios. A first block, not counted, warms both up. The caller's thread has a CPU of its own, and the
/// far ends of both kinds of trip share another, a pair that changes from block to block (see PinnedCpus). A trip that
/// leaves traces, such as an order, may be timed fewer times.
void CompareWithLoopback(const std::string& name, std::size_t requestSize, std::size_t replySize,
                         const std::function<void()>& trip, int blocks = 100, int tripsPerBlock = 200);

/// The same for a trip that times itself, in microseconds: one that waits for its start, such as a table's next
/// refresh, counts from there.
void CompareTimedWithLoopback(const std::string& name, std::size_t requestSize, std::size_t replySize,
                              const std::function<double()>& timedTrip, int blocks, int tripsPerBlock);

}  // namespace bench
