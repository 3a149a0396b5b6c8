#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gmock/gmock.h>

#include "bench/support/OwnProcess.h"

namespace bench {
namespace {

/// How a benchmark that has started a process ends: by what it does itself, or by a signal from outside.
struct Ending {
  const char* name;
  void (*inBenchmark)();
  int signal = 0;

  friend void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }
};

void WaitForSignal() {
  pause();
}

const Ending kEndings[] = {
    {"AFailedPhase", [] { std::exit(EXIT_FAILURE); }},
    {"AnUncaughtException", [] { std::thread([] { throw std::runtime_error("a phase threw"); }).join(); }},
    {"Interrupt", WaitForSignal, SIGINT},
    {"Termination", WaitForSignal, SIGTERM},
    {"HangUp", WaitForSignal, SIGHUP},
    {"Kill", WaitForSignal, SIGKILL},
};

class AnOwnProcess : public testing::TestWithParam<Ending> {
protected:
  // Processes whose parent ends come to the test, which can then see how they ended.
  static void SetUpTestSuite() { prctl(PR_SET_CHILD_SUBREAPER, 1); }
};

/// Starts a benchmark that starts a process which waits to be ended, and then ends as `ending` says. Gives the ids of
/// the two.
std::pair<pid_t, pid_t> StartBenchmark(const Ending& ending) {
  int ids[2];
  if (pipe(ids) != 0) throw std::runtime_error("no pipe");
  const pid_t benchmark = fork();
  if (benchmark == 0) {
    const pid_t parent = getpid();
    const pid_t started = fork();
    if (started == 0) {
      EndWithParent(parent);
      pause();
      _exit(EXIT_SUCCESS);
    }
    const OwnProcess own(started);
    if (write(ids[1], &started, sizeof started) != sizeof started) _exit(EXIT_FAILURE);
    ending.inBenchmark();
    _exit(EXIT_SUCCESS);
  }
  close(ids[1]);
  pid_t started = 0;
  const bool read_ = read(ids[0], &started, sizeof started) == sizeof started;
  close(ids[0]);
  if (!read_) throw std::runtime_error("the benchmark didn't start a process");
  return {benchmark, started};
}

/// Waits up to `ms` for the process to end, and gives how it ended; -1 if it hasn't.
int Ended(pid_t process, int ms) {
  for (int waited = 0; waited <= ms; waited += 10) {
    int status = 0;
    if (waitpid(process, &status, WNOHANG) == process) return status;
    usleep(10'000);
  }
  return -1;
}

TEST_P(AnOwnProcess, GetsSigtermWhenTheBenchmarkEnds) {
  const Ending& ending = GetParam();
  const auto [benchmark, started] = StartBenchmark(ending);
  if (ending.signal != 0) kill(benchmark, ending.signal);
  int status = 0;
  ASSERT_EQ(waitpid(benchmark, &status, 0), benchmark);
  if (ending.signal != 0) EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == ending.signal) << status;

  // Killed outright, the benchmark can't wait for it, and the system ends it a moment later.
  const int startedStatus = Ended(started, ending.signal == SIGKILL ? 10'000 : 0);
  if (startedStatus < 0) {
    kill(started, SIGKILL);
    Ended(started, 10'000);
  }
  EXPECT_TRUE(WIFSIGNALED(startedStatus) && WTERMSIG(startedStatus) == SIGTERM) << startedStatus;
}

INSTANTIATE_TEST_SUITE_P(Endings, AnOwnProcess, testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bench
