#include "bench/support/PinnedCpus.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace bench {
namespace {

/// Sets the CPUs of every thread of the process but the caller's. A thread that ends meanwhile is no matter.
void SetOthers(const cpu_set_t& cpus) {
  const std::string self = std::to_string(gettid());
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    const std::string id = task.path().filename().string();
    if (id != self) sched_setaffinity(std::stoi(id), sizeof cpus, &cpus);
  }
}

/// The CPUs that share the last-level cache of `cpu`, as the system lists them ("0-7,16-23"); none when it doesn't say.
cpu_set_t SharingCache(int cpu) {
  cpu_set_t sharing{};
  const std::filesystem::path caches = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/cache";
  std::string list;
  for (int index = 0; std::filesystem::exists(caches / ("index" + std::to_string(index))); ++index) {
    std::ifstream file(caches / ("index" + std::to_string(index)) / "shared_cpu_list");
    std::getline(file, list);
  }
  std::istringstream ranges(list);
  for (std::string range; std::getline(ranges, range, ',');) {
    int first = 0;
    int last = 0;
    const int bounds = std::sscanf(range.c_str(), "%d-%d", &first, &last);
    if (bounds == 1) last = first;
    for (int each = first; bounds > 0 && each <= last && each < CPU_SETSIZE; ++each) CPU_SET(each, &sharing);
  }
  return sharing;
}

cpu_set_t Only(int cpu) {
  cpu_set_t only{};
  CPU_SET(cpu, &only);
  return only;
}

}  // namespace

PinnedCpus::PinnedCpus() {
  CPU_ZERO(&all_);
  const int mine = sched_getcpu();
  if (sched_getaffinity(0, sizeof all_, &all_) != 0 || mine < 0) return;
  cpu_set_t near = SharingCache(mine);
  CPU_AND(&near, &near, &all_);
  const cpu_set_t& usable = CPU_COUNT(&near) >= 2 ? near : all_;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &usable)) cpus_.push_back(cpu);
  }
  if (cpus_.size() < 2) cpus_.clear();
  Next();
}

PinnedCpus::~PinnedCpus() {
  if (cpus_.empty()) return;
  SetOthers(all_);
  sched_setaffinity(0, sizeof all_, &all_);
}

void PinnedCpus::Next() {
  if (cpus_.empty()) return;
  // Every ordered pair in turn: the caller's CPU steps by one, the other's distance from it by one a round.
  const int count = static_cast<int>(cpus_.size());
  const int mine = pair_ % count;
  const int other = (mine + 1 + pair_ / count % (count - 1)) % count;
  ++pair_;
  const cpu_set_t caller = Only(cpus_[mine]);
  sched_setaffinity(0, sizeof caller, &caller);
  SetOthers(Only(cpus_[other]));
}

}  // namespace bench
