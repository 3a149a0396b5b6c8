#include "router/discovery/BroadcastRounds.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "router/ConnException.h"
#include "router/Text.h"

namespace router {
namespace {

constexpr std::chrono::milliseconds kRoundTime{250};
constexpr std::size_t kMaxDatagramText = 1023;

// The answers count as steady once all three of these are reached.
constexpr int kSteadyAnswersOfOneSocket = 4;
constexpr int kSteadyRounds = 7;
constexpr int kSteadyFruitfulWaits = 5;

/// One discovery. It has a socket for each destination and source, so that each interface's broadcast leaves through
/// that interface and each answer tells on which local address it arrived.
class Rounds {
public:
  Rounds(const Context& context, const Query& query)
      : context_(context), log_(context.log), query_(query), text_(query.text.substr(0, kMaxDatagramText)) {
    for (std::size_t destination = 0; destination < query.destinations.size(); ++destination) {
      for (std::size_t source = 0; source < query.sources.size(); ++source) {
        probes_.push_back({OpenSocket(query.sources[source]), destination, source});
        inputs_.push_back({probes_.back().socket.Descriptor(), POLLIN, 0});
      }
    }
  }

  Candidates Run(std::int64_t rounds, const ConnectBudget& budget) {
    while (--rounds > 0 && !IsSteady() && !budget.IsOverdue()) {
      log_.Write(Level::Event, "Attempts to go: %d\n", static_cast<int>(rounds));
      for (const Probe& probe : probes_) {
        if (probe.answers < context_.dialect.enoughAnswers || sent_ < context_.dialect.enoughRounds) Send(probe);
      }
      ++sent_;
      while (!budget.IsOverdue() && AwaitInput(budget.Deadline())) ReceiveAnswers();
    }
    return std::move(candidates_);
  }

private:
  struct Probe {
    Socket socket;
    std::size_t destination;
    std::size_t source;
    int answers = 0;
  };

  Socket OpenSocket(Address source) const {
    Socket socket(SOCK_DGRAM | SOCK_NONBLOCK);
    if (!socket.IsOpen()) {
      log_.Write(Level::Event, " Error on socket, errno: %d\n", errno);
      throw ConnException(context_.dialect.codes.udpSocket, "UDP_SOCKCR: Can't create udp socket");
    }
    if (!socket.SetOption(SOL_SOCKET, SO_BROADCAST, 1)) {
      log_.Write(Level::Event, " Error on setsockopt, errno: %d\n", errno);
    }
    if (!socket.Bind(source)) {
      log_.Write(Level::Event, " Error on bind, errno: %d\n", errno);
      throw ConnException(context_.dialect.codes.udpBind, "UDP_BIND: Can't bind to address");
    }
    log_.Write(Level::Datagram, " Created socket: %d on %s\n", socket.Descriptor(), source.Text().c_str());
    return socket;
  }

  bool IsSteady() const {
    return mostAnswers_ >= kSteadyAnswersOfOneSocket && sent_ >= kSteadyRounds &&
           fruitfulWaits_ >= kSteadyFruitfulWaits;
  }

  void Send(const Probe& probe) const {
    const Address destination = query_.destinations[probe.destination];
    const sockaddr_in to = Endpoint{destination, query_.port}.Native();
    const std::size_t size = text_.size() + 1;  // With the terminator.
    const ssize_t result =
        sendto(probe.socket.Descriptor(), text_.c_str(), size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (result < 0) {
      log_.Write(Level::Event, " Error on sendto, errno: %d\n", errno);
    } else {
      log_.Write(Level::Datagram, "no %d: sendto(%d, '%s', %zu, {port=%d, ip=%s})=%zd; \n", sent_,
                 probe.socket.Descriptor(), text_.c_str(), size, query_.port, destination.Text().c_str(), result);
    }
  }

  bool AwaitInput(Instant deadline) {
    const int ready = context_.host.Poll(inputs_, std::min(context_.host.Now() + kRoundTime, deadline));
    if (ready < 0) log_.Write(Level::Datagram, " Error on poll, errno: %d\n", errno);
    if (ready > 0) log_.Write(Level::Datagram, " poll catch! (%d)\n", ready);
    return ready > 0;
  }

  void ReceiveAnswers() {
    bool fruitful = false;
    for (std::size_t i = 0; i < probes_.size(); ++i) {
      if (inputs_[i].revents != 0) fruitful |= ReceiveAnswer(probes_[i]);
    }
    if (fruitful) ++fruitfulWaits_;
  }

  bool ReceiveAnswer(Probe& probe) {
    const int descriptor = probe.socket.Descriptor();
    log_.Write(Level::Datagram, " sock= %d (net=%zu addr=%zu)\n", descriptor, probe.destination, probe.source);
    char text[kMaxDatagramText + 1] = {};
    sockaddr_in from{};
    socklen_t size = sizeof from;
    if (recvfrom(descriptor, text, kMaxDatagramText, 0, reinterpret_cast<sockaddr*>(&from), &size) < 0) {
      const int error = errno;
      log_.Write(Level::Event, " UDP broadcast refused from %s error=%d\n",
                 query_.destinations[probe.destination].Text().c_str(), error);
      return false;
    }
    Record({.src = query_.sources[probe.source],
            .dest = Endpoint::From(from).address,
            .weight = LeadingInteger(text),
            .reps = 1});
    mostAnswers_ = std::max(mostAnswers_, ++probe.answers);
    return true;
  }

  void Record(const DiscoveredAddr& answer) {
    log_.Write(Level::Event, " reply from IP: %16s SourceIP: %16s Weight: %d \n", answer.dest.Text().c_str(),
               answer.src.Text().c_str(), answer.weight);
    const auto known = std::ranges::find_if(candidates_, [&](const auto& each) { return each.SameRoute(answer); });
    if (known == candidates_.end()) {
      candidates_.push_back(answer);
    } else {
      known->weight = std::max(known->weight, answer.weight);
      ++known->reps;
    }
  }

  const Context& context_;
  const Log& log_;
  const Query& query_;
  std::string text_;
  std::vector<Probe> probes_;
  std::vector<pollfd> inputs_;  ///< Parallel to `probes_`.
  Candidates candidates_;
  int sent_ = 0;
  int mostAnswers_ = 0;
  int fruitfulWaits_ = 0;
};

}  // namespace

Candidates RunBroadcastRounds(const Context& context, const Query& query, const ConnectBudget& budget) {
  const std::int64_t rounds = budget.Remaining() / kRoundTime;
  if (rounds == 0) return {};
  Candidates candidates = Rounds(context, query).Run(rounds, budget);
  if (candidates.empty()) throw ConnException(context.dialect.codes.unavailable, "NWUNAVAILABLE: No reply at all");
  return candidates;
}

}  // namespace router
