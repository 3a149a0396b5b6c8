#include "bench/support/OwnProcess.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace bench {
namespace {

/// How long a process has after SIGTERM before it gets SIGKILL.
constexpr int kGraceMs = 10'000;

/// A pidfd of a process started and not yet released, or -1. A pidfd names the one process, so no signal reaches
/// another that has taken its id since it ended. Read from signal handlers, hence a plain atomic.
struct Slot {
  std::atomic<int> pidfd = -1;
};

std::array<Slot, 16> started;

std::terminate_handler defaultTerminate = nullptr;

// The C library's own declarations of these two lack C linkage.
int PidfdOpen(pid_t id) {
  return static_cast<int>(syscall(SYS_pidfd_open, id, 0));
}

void PidfdSendSignal(int pidfd, int signal) {
  syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
}

/// Ends every process still held and waits for each to end. Safe in a signal handler.
void EndStarted() {
  const int savedErrno = errno;
  for (const Slot& slot : started) {
    if (const int process = slot.pidfd.load(); process >= 0) PidfdSendSignal(process, SIGTERM);
  }
  for (const Slot& slot : started) {
    const int process = slot.pidfd.load();
    if (process < 0) continue;
    // A pidfd becomes readable once its process has ended.
    pollfd ended{.fd = process, .events = POLLIN, .revents = 0};
    int ready = 0;
    while ((ready = poll(&ended, 1, kGraceMs)) < 0 && errno == EINTR) {
    }
    if (ready == 0) {
      PidfdSendSignal(process, SIGKILL);
      while (poll(&ended, 1, -1) < 0 && errno == EINTR) {
      }
    }
  }
  errno = savedErrno;
}

void EndStartedOnSignal(int signal) {
  EndStarted();
  // The handler was reset as it was called: the signal now ends the benchmark as it would have.
  raise(signal);
}

void EndStartedOnTerminate() {
  EndStarted();
  defaultTerminate();
}

void EndStartedOnAnyEnd() {
  std::atexit(EndStarted);
  defaultTerminate = std::set_terminate(EndStartedOnTerminate);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction action{};
    sigaction(signal, nullptr, &action);
    // A signal that the benchmark was started to ignore, as SIGINT by a shell for a command in the background, stays
    // ignored.
    if (action.sa_handler == SIG_IGN) continue;
    action.sa_handler = EndStartedOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(signal, &action, nullptr);
  }
}

}  // namespace

OwnProcess::OwnProcess(pid_t id) {
  static std::once_flag installed;
  std::call_once(installed, EndStartedOnAnyEnd);
  if (id <= 0) return;
  const int process = PidfdOpen(id);
  if (process < 0) return;
  for (std::size_t slot = 0; slot < started.size(); ++slot) {
    int free = -1;
    if (started[slot].pidfd.compare_exchange_strong(free, process)) {
      slot_ = static_cast<int>(slot);
      return;
    }
  }
  close(process);
  throw std::runtime_error("a benchmark can't keep track of so many processes");
}

OwnProcess::~OwnProcess() {
  if (slot_ >= 0) close(started[static_cast<std::size_t>(slot_)].pidfd.exchange(-1));
}

void EndWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) raise(SIGTERM);
}

}  // namespace bench
