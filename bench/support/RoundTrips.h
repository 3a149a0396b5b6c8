#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace bench {

/// Prints the median time of a round trip, and its ratio to that of a bare TCP exchange of the given sizes. The two
/// alternate trip by trip, so that both meet the same load on the machine; each block of trips gives a ratio of the
/// two medians, and the figure is the median of those ratios. A trip that leaves traces, such as an order, may be timed
/// fewer times.
void CompareWithLoopback(const std::string& name, std::size_t requestSize, std::size_t replySize,
                         const std::function<void()>& trip, int blocks = 100, int tripsPerBlock = 200);

/// The same for a trip that times itself, in microseconds: one that waits for its start, such as a table's next
/// refresh, counts from there.
void CompareTimedWithLoopback(const std::string& name, std::size_t requestSize, std::size_t replySize,
                              const std::function<double()>& timedTrip, int blocks, int tripsPerBlock);

}  // namespace bench
