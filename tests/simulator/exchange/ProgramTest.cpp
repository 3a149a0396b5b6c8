#include <csignal>
#include <cstdio>

#include <gtest/gtest.h>

#include "tests/support/Sandbox.h"

namespace {

TEST(SimulatorProgram, PrintsItsPortsWritesItsCertificateAndEndsOnASignal) {
  const auto certificate = test::NewFolder() / "simulator.pem";
  const std::string program = test::ProgramFolder() / "salvent-simulator";
  FILE* output = popen(("echo $$; exec '" + program + "' --port 0 --tls '" + certificate.string() + "'").c_str(), "r");
  int process = 0;
  int trading = 0;
  int clearing = 0;
  ASSERT_EQ(std::fscanf(output, "%d trading %d clearing %d", &process, &trading, &clearing), 3);

  EXPECT_NE(trading, clearing);
  EXPECT_GT(std::filesystem::file_size(certificate), 0u);
  kill(process, SIGTERM);
  EXPECT_EQ(pclose(output), 0);
}

}  // namespace
