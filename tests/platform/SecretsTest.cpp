#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "platform/CommandLine.h"
#include "platform/Secrets.h"

namespace salvent {
namespace {

using testing::ElementsAre;

/// Runs the choice in a child process, which the test's own process stays untouched by; the child's exit status is
/// whether it may dump core afterwards.
int DumpableAfterChoosing(const char* variable) {
  const pid_t child = fork();
  if (child == 0) {
    variable ? setenv(CoreDumpVariable, variable, 1) : unsetenv(CoreDumpVariable);
    const bool chosen = ChooseCoreDumps();
    _exit(chosen == (prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1) ? prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) : 2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Secrets, TheProcessIsNotDumpableUnlessTheUserAsksForACoreDump) {
  EXPECT_EQ(DumpableAfterChoosing(nullptr), 0);
  EXPECT_EQ(DumpableAfterChoosing("0"), 0);
  EXPECT_EQ(DumpableAfterChoosing("1"), 1);
}

TEST(Secrets, BlanksThePasswordInTheProcessArgumentsAndKeepsItForTheLogon) {
  char program[] = "salvent";
  char user[] = "-user";
  char name[] = "TRADER";
  char switchName[] = "-Password";
  char password[] = "s3cret";
  char layout[] = "-layout";
  char file[] = "desk.xml";
  char* argv[] = {program, user, name, switchName, password, layout, file, nullptr};

  SetCommandLine(7, argv);

  EXPECT_THAT(CommandLine(), ElementsAre("-user", "TRADER", "-Password", "s3cret", "-layout", "desk.xml"));
  EXPECT_EQ(std::memcmp(password, "\0\0\0\0\0\0", sizeof password), 0);
  EXPECT_STREQ(name, "TRADER");
  EXPECT_STREQ(file, "desk.xml");

  ForgetCmdLineArgument(3);
  EXPECT_THAT(CommandLine(), ElementsAre("-user", "TRADER", "-Password", "", "-layout", "desk.xml"));
  SetCommandLine(QStringList());
}

}  // namespace
}  // namespace salvent
