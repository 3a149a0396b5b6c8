#include "libkavr/core/Connection.h"

#include <algorithm>

#include "libkavr/core/Dialect.h"
#include "router/ConnException.h"
#include "router/Text.h"
#include "router/log/Secrets.h"

namespace kavr {
namespace {

using router::Arrival;
using router::Level;

constexpr int kMaxFailures = 4;

std::string_view DataOf(const OutgoingMessage& message) {
  return {message.data, static_cast<std::size_t>(std::max(message.length, 0))};
}

/// The data as a trace shows them. The length is not checked yet, and no packet takes more than 16 bits of it.
std::string Shown(const OutgoingMessage& message) {
  return router::MaskMessageData(static_cast<std::uint16_t>(message.type), DataOf(message).substr(0, UINT16_MAX));
}

}  // namespace

Connection::Connection(int index, const router::Log& systemLog, const router::ConnectionParameters& parameters)
    : index_(index),
      log_(systemLog, parameters),
      request_(parameters.bufsize),
      reply_(kDialect, parameters.bufsize, router::kStandardPacketLimit) {}

int Connection::Open(router::Host& host, const router::ParsedConnectionString& settings, std::string& text) {
  if (!settings.warnings.empty()) log_.Report(Level::Event, KAVR_WARN_PARAMETERS, "%s", settings.warnings.c_str());
  try {
    link_.emplace(router::Context{host, kDialect, log_}, settings.parameters);
  } catch (const router::ConnException& failure) {
    text = failure.what();
    return log_.Report(Level::Error, failure.errcode(), "%s", failure.what());
  }
  const int result = link_->Connect(router::Attempt::First);
  text = link_->ReplyText();
  return result;
}

int Connection::LogonChange(std::string_view logon) {
  const std::string shown = router::MaskClassicLogon(logon);
  if (!link_->ChangeLogon(logon)) {
    return log_.Report(Level::Error, KAVR_ERR_LOGONSTRING, "Logon length mismatch, logon=\"%s\"", shown.c_str());
  }
  log_.Write(Level::Call, "KAVRLogonChange(idx=%d, logon=\"%s\")\n", index_, shown.c_str());
  return KAVR_OK;
}

unsigned Connection::ServerIp() const {
  const router::Address server = link_->Server().address;
  log_.Write(Level::Message, "KAVRGetServerIp(idx=%d, server->%s)\n", index_, server.Text().c_str());
  return server.value;
}

router::Endpoint Connection::SocketAddress() const {
  const router::Endpoint local = link_->Stream().Local();
  log_.Write(Level::Call, "KAVRSocketAddress(idx=%d)=>%s:%d\n", index_, local.address.Text().c_str(), local.port);
  return local;
}

int Connection::WrongStatus(int code, const char* function, const char* expected) const {
  return log_.Report(Level::Error, code, "From %s: Status = %d != %s\n", function, static_cast<int>(status_), expected);
}

int Connection::StartPacket(const OutgoingMessage& first) {
  if (log_.Writes(Level::Call)) {
    log_.Write(Level::Call,
               "KAVRStartPacketPriorityEx(idx=%d, msgtype=0x%03x, data=\"%s\", msglen=%d, priority=%d, ref=%x)\n",
               index_, first.type, Shown(first).c_str(), first.length, kPriority, first.ref);
  }
  if (status_ != Status::IDLE) {
    const int code = status_ == Status::REPLYEXPECTED ? KAVR_ERR_REPLYEXPECTED : KAVR_ERR_PKTINPROGRESS;
    return WrongStatus(code, "KAVRStartPacket", "IDLE");
  }
  status_ = Status::PKTINPROGRESS;
  failures_ = 0;
  request_.Start({.pri = kPriority,
                  .sd = static_cast<std::uint32_t>(link_->Stream().Descriptor()),
                  .seqnum = ++seqnum_,
                  .bufsize = static_cast<std::uint32_t>(link_->Parameters().bufsize)});
  const int result = AddMessage(first);
  if (result != KAVR_OK) status_ = Status::IDLE;
  return result;
}

int Connection::AddMessage(const OutgoingMessage& message) {
  if (log_.Writes(Level::Message)) {
    log_.Write(Level::Message,
               "KAVRAddMessageEx2(idx=%d, msgtype=0x%03x, data=\"%s\", msglen=%d, ref=%x, clientip=%s) msg->ref=%d\n",
               index_, message.type, Shown(message).c_str(), message.length, message.ref,
               message.clientIp.Text().c_str(), seqnum_);
  }
  if (status_ != Status::PKTINPROGRESS)
    return WrongStatus(KAVR_ERR_PKTNOTSTARTED, "KAVRAddMessageEx2", "PKTINPROGRESS");
  if (message.length == 0) return KAVR_OK;
  const router::MessageHeader header{.type = static_cast<std::uint16_t>(message.type),
                                     .userRef = static_cast<std::uint32_t>(message.ref),
                                     .ip = message.clientIp,
                                     .ref = seqnum_};
  return message.length > 0 && request_.Add(header, DataOf(message)) ? KAVR_OK : KAVR_ERR_MSGTOOLONG;
}

int Connection::EndPacket() {
  log_.Write(Level::Call, "KAVREndPacket(idx=%d)\n", index_);
  if (status_ != Status::PKTINPROGRESS) return WrongStatus(KAVR_ERR_PKTNOTSTARTED, "KAVREndPacket", "PKTINPROGRESS");
  FinishPacket();
  return Transmit();
}

int Connection::ResetPacket() {
  log_.Write(Level::Call, "KAVRResetPacket(idx=%d)\n", index_);
  status_ = Status::IDLE;
  return KAVR_OK;
}

/// Gives the packet the form that the present link has agreed to.
void Connection::FinishPacket() {
  const bool compacting = link_->IsCompacting();
  const bool offers = compacting && request_.HoldsLogon() && link_->Parameters().compressionmode != 0;
  request_.Finish(offers ? router::CompactionMark::Offered : router::CompactionMark::Plain);
  if (!compacting || request_.HoldsLogon()) return;
  if (const int error = request_.Compact()) PrintZlibError(error);
}

int Connection::Transmit() {
  reply_.Restart();
  const std::string_view packet = request_.Bytes();
  log_.Write(Level::Call, "KAVREndPacket(len=%zu, data=\"%.*s\")\n", packet.size(), static_cast<int>(packet.size()),
             packet.data());
  while (!TrySend()) {
    if (!RecoveryConnection()) return log_.Report(Level::Error, KAVR_ERR_NWUNAVAILABLE, "From KAVREndPacket.\n");
    FinishPacket();
  }
  status_ = Status::REPLYEXPECTED;
  return KAVR_OK;
}

bool Connection::TrySend() {
  if (!link_->IsConnected()) return false;
  router::InstallBrokenPipeHandler();
  const int error = link_->Send(request_.Bytes());
  if (error == 0) return true;
  log_.Write(Level::Event, "KAVREndPacket(idx=%d): send error: %d (%s) sd=%d\n", index_, error,
             router::GetErrorMessage(error).c_str(), link_->Stream().Descriptor());
  link_->Close();
  return false;
}

bool Connection::RecoveryConnection() {
  if (++failures_ > kMaxFailures || link_->Connect(router::Attempt::Reconnect) != KAVR_OK) return false;
  log_.Write(Level::Event, "Reconnected on idx=%d\n", index_);
  return true;
}

int Connection::Recv(int blockflag) {
  log_.Write(Level::Call, "KAVRRecv(idx=%d, blockflag=%d)\n", index_, blockflag);
  if (status_ != Status::REPLYEXPECTED) return WrongStatus(KAVR_ERR_REPLYNOTEXPECTED, "KAVRRecv", "REPLYEXPECTED");
  do {
    const Arrival arrival = blockflag ? link_->Await(reply_) : router::ReceiveAvailable(link_->Stream(), reply_);
    if (arrival.kind == Arrival::Kind::Complete) return AcceptReply();
    if (!CheckLink(arrival) && Resend() != KAVR_OK) {
      return log_.Report(Level::Error, KAVR_ERR_NWUNAVAILABLE, "From KAVRRecv.\n");
    }
  } while (blockflag);
  return KAVR_ERR_NOMESSAGE;
}

/// False, with the reason logged, when the reply can no longer be expected on this link.
bool Connection::CheckLink(const Arrival& arrival) const {
  if (arrival.IsLoss()) {
    log_.Write(Level::Event, "KAVRRecv(idx=%d): recv error, len=%d (timeout=%ld): %d (%s)\n", index_,
               arrival.kind == Arrival::Kind::Closed ? 0 : -1, link_->ReplyTimeLeft().count(), arrival.error,
               router::GetErrorMessage(arrival.error).c_str());
    return false;
  }
  if (arrival.kind == Arrival::Kind::Nothing && link_->IsReplyOverdue()) {
    log_.Write(Level::Event, "KAVRRecv(idx=%d): recv timed out (%d sec)\n", index_, link_->Parameters().timeout);
    return false;
  }
  return true;
}

int Connection::Resend() {
  link_->Close();
  ++failures_;
  return Transmit();
}

int Connection::AcceptReply() {
  status_ = Status::IDLE;
  if (const auto error = reply_.Open()) {
    PrintInflateError(*error);
    return KAVR_ERR_INVALIDMSG;
  }
  const router::PacketHeader& header = reply_.Header();
  log_.Write(Level::Call,
             "KAVRRecv(idx=%d) [%zu on wire] -> header:{len=%zu pri=%d sd=%d ip=%d seqnum=%d msgs=%d kavrver=0x%02x} "
             "trailer:{c=%d port=%d}\n",
             index_, reply_.WireLength(), reply_.Length(), header.pri, header.sd, header.ip.value, header.seqnum,
             header.msgs, header.lengthHigh, static_cast<int>(reply_.Trailer().c), reply_.Trailer().port);
  return KAVR_OK;
}

unsigned Connection::NumMessages() const {
  log_.Write(Level::Call, "KAVRNumMessages(idx=%d, msgno->%d)\n", index_, reply_.Count());
  return reply_.Count();
}

int Connection::Message(int number, TKAVRMsg* message, int* userref) {
  const auto found = number < 0 ? std::nullopt : reply_.Read(number);
  if (!found) {
    log_.Write(Level::Call, "KAVRMessageEx(idx=%d, msgno=%3x, ptr=0x%p, ref=0x%p) => ERR_INVALIDMSG\n", index_, number,
               static_cast<void*>(message), static_cast<void*>(userref));
    return KAVR_ERR_INVALIDMSG;
  }
  const auto& [header, data] = *found;
  *message = {.MsgType = header.type,
              .MsgLen = header.length,
              .UserRef = static_cast<std::int32_t>(header.userRef),
              .IP = header.ip.value,
              .Ref = static_cast<std::int32_t>(header.ref),
              .Data = data.data()};
  if (userref) *userref = message->UserRef;
  if (log_.Writes(Level::Message)) {
    log_.Write(Level::Message,
               "KAVRMessageEx(idx=%d, msgno=%d, ptr=0x%p, ref->%d)\n"
               "               ptr->type=%d\n"
               "               ptr->length=%d\n"
               "               ptr->sd=%d\n"
               "               ptr->ip=%s\n"
               "               ptr->ref=%d\n"
               "               ptr->data=\"%s\"\n",
               index_, number, static_cast<void*>(message), header.userRef, header.type, header.length, header.userRef,
               header.ip.Text().c_str(), header.ref, router::MaskMessageData(header.type, data).c_str());
  }
  return KAVR_OK;
}

}  // namespace kavr
