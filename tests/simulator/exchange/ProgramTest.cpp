#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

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

// Whoever starts the program learns from its help which lines to wait for.
TEST(SimulatorProgram, HelpNamesEachLineThatItPrintsWhenReady) {
  const std::string program = test::ProgramFolder() / "salvent-simulator";
  FILE* help = popen(("'" + program + "' --help").c_str(), "r");
  std::string usage;
  for (char buffer[4096]; const size_t read = std::fread(buffer, 1, sizeof buffer, help);) usage.append(buffer, read);
  EXPECT_EQ(pclose(help), 0);

  FILE* output = popen(("echo $$; exec '" + program + "' --port 0").c_str(), "r");
  int process = 0;
  ASSERT_EQ(std::fscanf(output, "%d", &process), 1);
  std::vector<std::string> systems;
  for (char system[16]; systems.size() < 4 && std::fscanf(output, "%15s %*d", system) == 1;)
    systems.emplace_back(system);
  kill(process, SIGTERM);
  EXPECT_EQ(pclose(output), 0);

  ASSERT_EQ(systems.size(), 4u);
  for (const std::string& system : systems)
    EXPECT_NE(usage.find('"' + system + " PORT\""), std::string::npos) << system;
}

TEST(SimulatorProgram, CutsTheLinksToItsClearingSystemWhenItIsTakenDown) {
  const std::string program = test::ProgramFolder() / "salvent-simulator";
  FILE* output = popen(("echo $$; exec '" + program + "' --port 0").c_str(), "r");
  int process = 0;
  int trading = 0;
  int clearing = 0;
  ASSERT_EQ(std::fscanf(output, "%d trading %d clearing %d", &process, &trading, &clearing), 3);

  const int link = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(clearing)), .sin_addr = {}};
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(link, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  // Taken down again until the cut shows: the link may not have been accepted at the first signal.
  bool cut = false;
  for (int round = 0; round < 200 && !cut; ++round) {
    kill(process, SIGUSR1);
    pollfd ready{.fd = link, .events = POLLIN, .revents = 0};
    char byte = 0;
    cut = poll(&ready, 1, 100) == 1 && recv(link, &byte, 1, 0) <= 0;
  }
  EXPECT_TRUE(cut);
  close(link);
  kill(process, SIGTERM);
  EXPECT_EQ(pclose(output), 0);
}

}  // namespace
