#include "foundation/sort/MergeSort.h"

#include <exception>
#include <mutex>
#include <thread>

#include <QThread>

#include "platform/CommandLine.h"
#include "platform/Format.h"

namespace salvent {

int GetCPUCoreCount() {
  const int wanted = StrToIntDef(FindCmdLineNextArgument("maxsortingthreads").value_or(QString()), -1);
  return wanted > 0 ? wanted : std::max(QThread::idealThreadCount(), 1);
}

int NumberOfProcessors() {
  static const int count = GetCPUCoreCount();
  return count;
}

int SortSliceCount(std::size_t count, int maximumThreadCount) {
  constexpr std::size_t ItemsPerSlice = 8192;
  constexpr std::size_t MaxSlices = 16;
  const int slices = static_cast<int>(std::min(count / ItemsPerSlice, MaxSlices));
  if (slices <= 1) return 1;
  return std::min({slices, NumberOfProcessors(), maximumThreadCount > 0 ? maximumThreadCount : slices});
}

void RunInParallel(int count, const std::function<void(int)>& task) {
  std::mutex failureLock;
  std::exception_ptr failure;
  const auto run = [&](int index) {
    try {
      task(index);
    } catch (...) {
      const std::scoped_lock lock(failureLock);
      if (!failure) failure = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> workers;
    for (int index = 0; index < count - 1; ++index) workers.emplace_back(run, index);
    run(count - 1);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace salvent
