#include <csignal>
#include <iostream>

#include "simulator/program/CommandLine.h"

namespace {

void Serve(const simulator::CommandLine& line) {
  // Blocked before any thread starts, so that only sigwait sees them.
  sigset_t endings;
  sigemptyset(&endings);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&endings, signal);
  pthread_sigmask(SIG_BLOCK, &endings, nullptr);

  if (!line.certificateOutput.empty()) line.gateways.tls->SaveCertificate(line.certificateOutput);
  simulator::Simulator simulator(line.exchange, line.gateways, line.clearingPort, line.rfsPort, line.algoPort);
  // The last line tells that all are ready.
  std::cout << "trading " << simulator.Trading().Port() << "\nclearing " << simulator.Clearing().Port() << "\nrfs "
            << simulator.Rfs().Port() << "\nalgo " << simulator.Algo().Port() << std::endl;

  int received = 0;
  sigwait(&endings, &received);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const auto line = simulator::CommandLine::Parse({argv + 1, argv + argc});
    if (line.help) {
      std::cout << simulator::CommandLine::Usage();
    } else {
      Serve(line);
    }
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "salvent-simulator: " << error.what() << "\n";
    return 1;
  }
}
