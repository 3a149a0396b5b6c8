#include "simulator/gateway/server/GatewayState.h"

#include <algorithm>
#include <random>

namespace simulator {
namespace {

std::string NewServerId() {
  std::random_device random;
  return "SIM-" + std::to_string(random()) + "-" + std::to_string(random());
}

}  // namespace

GatewayState::GatewayState(ITradingSystem& tradingSystem, GatewayOptions gatewayOptions)
    : system(tradingSystem), options(std::move(gatewayOptions)), serverId_(NewServerId()) {}

std::string GatewayState::ServerId() const {
  const std::lock_guard lock(lock_);
  return serverId_;
}

void GatewayState::BecomeAnotherServer() {
  const std::lock_guard lock(lock_);
  serverId_ = NewServerId();
  clients_.clear();
}

std::shared_ptr<Client> GatewayState::ClientOf(const std::string& key) {
  const std::lock_guard lock(lock_);
  auto& client = clients_[key];
  if (!client) client = std::make_shared<Client>();
  return client;
}

bool GatewayState::Knows(const std::string& key) const {
  const std::lock_guard lock(lock_);
  return clients_.contains(key);
}

void GatewayState::Forget(const std::string& key) {
  const std::lock_guard lock(lock_);
  clients_.erase(key);
}

void GatewayState::Inject(Fault fault) {
  const std::lock_guard lock(lock_);
  faults_.push_back(std::move(fault));
}

void GatewayState::ClearFaults() {
  const std::lock_guard lock(lock_);
  faults_.clear();
}

GatewayState::Admission GatewayState::Admit(const ReceivedRequest& request) {
  const std::lock_guard lock(lock_);
  ++counts_[request.type];
  if (options.recordRequests) requests_.push_back(request);
  changed_.notify_all();

  Admission admission{{}, resumptions_};
  const auto fault = std::ranges::find_if(faults_, [&](const Fault& f) { return f.Matches(request.type); });
  if (fault == faults_.end()) return admission;
  if (fault->skip > 0) {
    --fault->skip;
    return admission;
  }
  admission.fault = *fault;
  if (--fault->times <= 0) faults_.erase(fault);
  return admission;
}

void GatewayState::Stall(const Admission& admission) {
  std::unique_lock lock(lock_);
  changed_.wait_for(lock, admission.fault.stall, [&] { return closed_ || resumptions_ != admission.resumptions; });
}

void GatewayState::Resume() {
  const std::lock_guard lock(lock_);
  ++resumptions_;
  changed_.notify_all();
}

void GatewayState::Close() {
  const std::lock_guard lock(lock_);
  closed_ = true;
  changed_.notify_all();
}

int GatewayState::Count(Request type) const {
  const std::lock_guard lock(lock_);
  return CountLocked(type);
}

bool GatewayState::WaitFor(Request type, int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(lock_);
  return changed_.wait_for(lock, timeout, [&] { return CountLocked(type) >= count; });
}

std::vector<ReceivedRequest> GatewayState::Requests() const {
  const std::lock_guard lock(lock_);
  return requests_;
}

int GatewayState::CountLocked(Request type) const {
  const auto found = counts_.find(type);
  return found == counts_.end() ? 0 : found->second;
}

}  // namespace simulator
