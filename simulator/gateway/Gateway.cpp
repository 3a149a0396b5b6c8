#include "simulator/gateway/Gateway.h"

#include "simulator/gateway/server/Link.h"

namespace simulator {

Gateway::Gateway(ITradingSystem& system, GatewayOptions options)
    : state_(std::make_unique<GatewayState>(system, std::move(options))),
      listener_(std::make_unique<Listener>(state_->options.address, state_->options.port)),
      acceptor_(&Gateway::AcceptLinks, this) {}

Gateway::~Gateway() {
  listener_->Shutdown();
  acceptor_.join();
  DropLinks();
  state_->Close();
}

uint16_t Gateway::Port() const {
  return listener_->Port();
}
std::string Gateway::Host() const {
  return state_->options.address + ":" + std::to_string(Port());
}
void Gateway::Inject(Fault fault) {
  state_->Inject(std::move(fault));
}
void Gateway::ClearFaults() {
  state_->ClearFaults();
}
void Gateway::Resume() {
  state_->Resume();
}

void Gateway::DropLinks() {
  const std::lock_guard lock(linksLock_);
  for (const auto& link : links_) link->Drop();
}

void Gateway::BecomeAnotherServer() {
  state_->BecomeAnotherServer();
}
int Gateway::Count(Request type) const {
  return state_->Count(type);
}
bool Gateway::WaitFor(Request type, int count, std::chrono::milliseconds timeout) const {
  return state_->WaitFor(type, count, timeout);
}
std::vector<ReceivedRequest> Gateway::Requests() const {
  return state_->Requests();
}
int Gateway::BrokenResends() const {
  return state_->brokenResends;
}

void Gateway::AcceptLinks() {
  while (auto socket = listener_->Accept()) {
    const std::lock_guard lock(linksLock_);
    std::erase_if(links_, [](const auto& link) { return link->Finished(); });
    links_.push_back(std::make_unique<Link>(*state_, std::move(socket)));
  }
}

}  // namespace simulator
