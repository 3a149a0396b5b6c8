#pragma once

#include <sched.h>
#include <vector>

namespace bench {

/// Keeps the calling thread on one CPU and every other thread of the benchmark on one other, until destroyed, so that
/// the far ends of two kinds of round trip that take turns wake on the same CPU and meet the same state of it. Left to
/// the system, the far end of each kind settles on a CPU of its own, or on the caller's, often for seconds; and on a
/// virtual machine, waking a CPU that sleeps in the host costs tens of microseconds, and one that is awake, or the
/// caller's own, a few: the two sides of a ratio would pay for different wake-ups. `Next` moves on through every
/// ordered pair of the CPUs that share the caller's last-level cache, since some pairs wake each other faster than
/// others. Does nothing with a single CPU.
class PinnedCpus {
public:
  PinnedCpus();
  ~PinnedCpus();
  PinnedCpus(const PinnedCpus&) = delete;
  PinnedCpus& operator=(const PinnedCpus&) = delete;

  /// Moves the caller and the other threads, those started since among them, onto the next pair of CPUs.
  void Next();

private:
  cpu_set_t all_;
  std::vector<int> cpus_;
  int pair_ = 0;
};

}  // namespace bench
