#include "simulator/gateway/server/Link.h"

#include <algorithm>

namespace simulator {
namespace {

using namespace std::chrono;

/// Long enough for the client to see each piece of a dribbled reply on its own.
constexpr microseconds kDribblePause(200);

}  // namespace

Link::Link(GatewayState& state, std::unique_ptr<Socket> socket)
    : state_(state),
      socket_(std::move(socket)),
      codec_(state.options.compression),
      dialogue_(state, codec_),
      thread_(&Link::Run, this) {}

Link::~Link() {
  Drop();
  thread_.join();
}

void Link::Run() {
  try {
    while (const ReceivedRequest* request = codec_.Receive(*socket_)) {
      if (!Serve(*request)) break;
    }
  } catch (const std::exception&) {
    // After a packet that can't be decoded the streams are out of step, so there is no way to answer.
  }
  dialogue_.EndSession();
  // Counted before this end closes, so that a client cut by a fault can't see the cut before the count.
  if (resendDue_) ++state_.brokenResends;
  Drop();
  finished_ = true;
}

bool Link::Serve(const ReceivedRequest& request) {
  const auto arrival = steady_clock::now();
  const auto admission = state_.Admit(request);
  const Fault& fault = admission.fault;
  if (fault.anotherServer) state_.BecomeAnotherServer();
  if (fault.stall.count() > 0) state_.Stall(admission);
  if (fault.dropBefore) return false;
  if (request.type == Request::WinnerNotice) return true;

  WireReply reply = fault.refusal ? Dialogue::Refuse(request.type, fault.refusal->status, fault.refusal->text)
                                  : dialogue_.Answer(request);
  const bool last = request.type == Request::Logoff || reply.status == Status::Terminating ||
                    reply.status == Status::SystemUnavailable;
  const bool loggedOnAgain = request.type == Request::Relogon && reply.status == Status::Ok;
  if (fault.editData) fault.editData(reply.data);
  const auto elapsed = duration_cast<microseconds>(steady_clock::now() - arrival);
  if (!Send(codec_.Encode(request.type, std::move(reply), elapsed), fault)) return false;
  dialogue_.ReplyDelivered();
  resendDue_ = loggedOnAgain;
  return !last;
}

bool Link::Send(std::string& packet, const Fault& fault) {
  if (fault.editPacket) fault.editPacket(packet);
  if (fault.dropAfter) packet.resize(std::min(*fault.dropAfter, packet.size() - 1));
  for (int i = 0; i < fault.keepAlives; ++i) socket_->Send(Codec::KeepAlive());

  std::string_view rest = packet;
  for (; fault.pieceSize > 0 && rest.size() > fault.pieceSize; rest.remove_prefix(fault.pieceSize)) {
    if (!socket_->Send(rest.substr(0, fault.pieceSize))) return false;
    std::this_thread::sleep_for(kDribblePause);
  }
  return socket_->Send(rest) && !fault.dropAfter;
}

}  // namespace simulator
