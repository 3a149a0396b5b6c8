#include <csignal>
#include <iostream>

#include "simulator/gateway/Fault.h"
#include "simulator/program/CommandLine.h"

namespace {

void Serve(const simulator::CommandLine& line) {
  // Blocked before any thread starts, so that only sigwait sees them.
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGUSR2}) sigaddset(&signals, signal);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  if (!line.certificateOutput.empty()) line.gateways.tls->SaveCertificate(line.certificateOutput);
  simulator::Simulator simulator(line.exchange, line.gateways, line.clearingPort, line.rfsPort, line.algoPort);
  // The last line tells that all are ready.
  std::cout << "trading " << simulator.Trading().Port() << "\nclearing " << simulator.Clearing().Port() << "\nrfs "
            << simulator.Rfs().Port() << "\nalgo " << simulator.Algo().Port() << std::endl;

  // SIGUSR1 takes the clearing system down, as an outage of it would, until SIGUSR2 brings it back.
  for (int received = 0; sigwait(&signals, &received) == 0;) {
    if (received == SIGUSR1) {
      simulator.Clearing().ClearFaults();
      simulator.Clearing().Inject(simulator::Fault::Refuse(simulator::Status::SystemUnavailable, "System unavailable")
                                      .Times(simulator::Fault::kAlways));
      // The sessions that are in go with it, rather than stay as if nothing had happened.
      simulator.Clearing().DropLinks();
    } else if (received == SIGUSR2) {
      simulator.Clearing().ClearFaults();
    } else {
      return;
    }
  }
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
