#pragma once

#include <sys/types.h>

namespace bench {

/// A process that the benchmark has started, which ends with the benchmark however the benchmark ends. On a normal end
/// its owner ends it. Should the benchmark exit on the way (a phase that fails), end on an uncaught exception or on
/// SIGINT, SIGTERM or SIGHUP, each such process still running gets SIGTERM, and SIGKILL if it hasn't ended some seconds
/// later, and the benchmark waits for it before it ends itself. Killed outright, the benchmark can do nothing: a
/// process that called `EndWithParent` as it started then gets SIGTERM from the system.
class OwnProcess {
public:
  /// Nothing for an id that is not that of a process, as that of one that didn't start.
  explicit OwnProcess(pid_t id);
  ~OwnProcess();
  OwnProcess(const OwnProcess&) = delete;
  OwnProcess& operator=(const OwnProcess&) = delete;

private:
  int slot_ = -1;
};

/// For a child process as it starts, before it runs its program: has the system send it SIGTERM when `parent`, the
/// thread that started it, ends; ends it at once when that has already happened.
void EndWithParent(pid_t parent);

}  // namespace bench
