#include "libcorvel/core/Connection.h"

#include <cerrno>

#include "libcorvel/core/Dialect.h"
#include "router/ConnException.h"
#include "router/Text.h"
#include "router/log/Secrets.h"

namespace corvel {
namespace {

using router::Format;
using router::Level;

constexpr int kMaxFailures = 4;
constexpr std::uint32_t kJumboUnit = 0x10000;
constexpr std::uint8_t kJumboVersion = kProtocolVersion | kJumboCapable | kLongLengths;

}  // namespace

Connection::Connection(int index, const router::Log& systemLog, const router::ConnectionParameters& parameters)
    : index_(index), log_(systemLog, parameters), request_(parameters.bufsize) {}

int Connection::Open(router::Host& host, const router::ParsedConnectionString& settings, Listener listener,
                     std::string& text) {
  const auto& [parameters, warnings] = settings;
  if (!warnings.empty()) log_.Report(Level::Event, PXO_WARN_PARAMETERS, "%s", warnings.c_str());
  try {
    link_.emplace(router::Context{host, kDialect, log_}, parameters, index_, listener);
  } catch (const router::ConnException& failure) {
    text = failure.what();
    return log_.Report(Level::Error, failure.errcode(), "%s", failure.what());
  }
  const int result = link_->Connect(router::Attempt::First);
  text = link_->ReplyText();
  if (result != PXO_OK) return result;

  jumbo_ = link_->GrantsJumbo();
  receiveLimit_ = jumbo_ ? kJumboUnit << parameters.jumbosize : parameters.bufsize;
  if (jumbo_) link_->Stream().SetOption(SOL_SOCKET, SO_RCVBUF, receiveLimit_);
  reply_.emplace(kDialect, receiveLimit_, receiveLimit_);
  return PXO_OK;
}

int Connection::LogonChange(std::string_view logon) {
  const std::string shown = router::MaskClassicLogon(logon);
  if (!link_->ChangeLogon(logon)) {
    return log_.Report(Level::Error, PXO_ERR_LOGON_STRING, "PXOConnLogonChange: Logon length mismatch, logon=\"%s\"",
                       shown.c_str());
  }
  log_.Write(Level::Call, "PXOConnLogonChange(idx=%d, logon=\"%s\")\n", index_, shown.c_str());
  return PXO_OK;
}

int Connection::WrongState(int code, const std::string& call, const char* expected) const {
  return log_.Report(Level::Error, code, "%s: Status %d != %s\n", call.c_str(), static_cast<int>(state_), expected);
}

int Connection::StartPacket(unsigned flags, int* sidx) {
  log_.Write(Level::Call, "PXOSndpktNew(cidx=%d, flags=%0x)\n", index_, flags);
  if (state_ != State::IDLE) return WrongState(PXO_ERR_NOT_IDLE, "PXOSndpktNew", "IDLE");
  request_.Start({.version = jumbo_ ? kJumboVersion : kProtocolVersion,
                  .sd = static_cast<std::uint32_t>(link_->Stream().Descriptor()),
                  .seqnum = ++sequence_,
                  .bufsize = receiveLimit_});
  failures_ = 0;
  mayCompact_ = !(flags & PXO_PACKET_NO_COMPACTION);
  state_ = State::COMPOSE_PACKET;
  *sidx = Handle();
  return PXO_OK;
}

int Connection::AddMessage(const TPXOMsg& message, const char* data) {
  const std::string_view bytes(data, message.len);
  const router::Address ip{message.ip};
  if (log_.Writes(Level::Message)) {
    log_.Write(Level::Message,
               "PXOSndpktAddMsg(sidx=%d, type=0x%03x, data=\"%s\", len=%d, ref=%x, ip=%s) msg->ref=%d\n", Handle(),
               message.type, router::MaskMessageData(message.type, bytes).c_str(), message.len, message.ref,
               ip.Text().c_str(), sequence_);
  }
  if (state_ != State::COMPOSE_PACKET) return WrongState(PXO_ERR_NOT_COMPOSING, "PXOSndpktAddMsg", "COMPOSE_PACKET");
  const bool fits = request_.Add({.type = message.type, .userRef = message.sd, .ip = ip, .ref = sequence_}, bytes);
  return fits ? PXO_OK : PXO_ERR_TOO_LONG;
}

int Connection::SendPacket() {
  if (state_ != State::COMPOSE_PACKET) {
    return WrongState(PXO_ERR_NOT_COMPOSING, Format("PXOSndpktSend(sidx=%d)", Handle()), "COMPOSE_PACKET");
  }
  FinishPacket();
  log_.Write(Level::Call, "PXOSndpktSend(sidx=%d) wire=%zu\n", Handle(), request_.Bytes().size());
  if (!TransmitPacket()) return PXO_ERR_NETWORK;
  state_ = State::REPLY_WAIT;
  return PXO_OK;
}

int Connection::Cancel() {
  log_.Write(Level::Call, "PXOSndpktCancel(sidx=%d)\n", Handle());
  state_ = State::IDLE;
  return PXO_OK;
}

void Connection::FinishPacket() {
  const bool granted = link_->GrantsCompression();
  const bool compacts = granted && mayCompact_ && !request_.HoldsLogon();
  const bool offers = granted && !compacts && link_->Parameters().compressionmode != 0;
  request_.Finish(offers ? router::CompactionMark::Offered : router::CompactionMark::Plain);
  if (!compacts) return;

  const std::size_t plainLength = request_.Bytes().size();
  if (const int error = request_.Compact()) {
    log_.Report(Level::Error, PXO_ERR_COMPRESS, "compress zl error: %d\n", error);
  }
  log_.Write(Level::Compaction, "Compacting from %zu to %zu\n", plainLength, request_.Bytes().size());
}

bool Connection::TransmitPacket() {
  while (!TrySend()) {
    if (!Recover()) return false;
  }
  return true;
}

bool Connection::TrySend() {
  if (!link_->IsConnected()) return false;
  log_.Write(Level::Send, "send(%d) %zu bytes\n", link_->Stream().Descriptor(), request_.Bytes().size());
  const int error = link_->Send(request_.Bytes());
  if (error != 0) link_->Drop("send()", error);
  return error == 0;
}

bool Connection::Recover() {
  if (++failures_ > kMaxFailures || link_->Connect(router::Attempt::Reconnect) != PXO_OK) return false;
  link_->ReportConnected();
  return true;
}

int Connection::WaitPacket(unsigned timeout, int* ridx) {
  if (state_ != State::REPLY_WAIT) {
    return WrongState(PXO_ERR_NOT_RECEIVING, Format("PXORcvpktWait(cidx=%d)", index_), "REPLY_WAIT");
  }
  log_.Write(Level::Call, "PXORcvpktWait(idx=%d, timeout=%d)\n", index_, timeout);
  if (!ReceivePacket()) return PXO_ERR_NETWORK;
  if (const auto error = reply_->Open()) {
    state_ = State::IDLE;
    return ReportInflateError(log_, *error);
  }
  state_ = State::GOT_PACKET;
  nextMessage_ = 0;
  LogReplyHeader();
  *ridx = Handle();
  return PXO_OK;
}

bool Connection::ReceivePacket() {
  using enum router::Arrival::Kind;
  reply_->Restart();
  for (;;) {
    const router::Arrival arrival = link_->Await(*reply_);
    if (arrival.kind == Complete) return true;
    if (arrival.kind == WrongKind) return false;
    const bool overdue = arrival.kind == Nothing && link_->IsReplyOverdue();
    if (!overdue && !arrival.IsLoss()) continue;

    ++failures_;
    link_->Drop("recv()", overdue ? ETIMEDOUT : arrival.error);
    if (!TransmitPacket()) return false;
    reply_->Restart();
  }
}

void Connection::LogReplyHeader() const {
  const router::PacketHeader& header = reply_->Header();
  log_.Write(Level::Call,
             "PXORcvpktWait(idx=%d) [%zu] -> header:{len=%zu pri=%d sd=%d ip=%d seqnum=%d msgs=%d ver=%01x:%01x:%01x:} "
             "trailer:{c=%d port=%d}\n",
             index_, reply_->WireLength(), reply_->Length(), header.pri, header.sd, header.ip.value, header.seqnum,
             reply_->Count(), header.version & kLengthFormatBits, (header.version & kJumboBits) >> 2,
             header.version >> 4, static_cast<int>(reply_->Trailer().c), reply_->Trailer().port);
}

int Connection::GetMessage(TPXOMsg* message, const char** data) {
  if (state_ != State::GOT_PACKET) {
    return WrongState(PXO_ERR_NOT_RECEIVING, Format("PXORcvpktGetMsg(ridx=%d)", Handle()), "GOT_PACKET");
  }
  const auto found = reply_->Read(nextMessage_);
  if (!found) return PXO_ERR_NO_MESSAGE;
  const auto& [header, bytes] = *found;
  *message = {
      .type = header.type, .len = header.length, .sd = header.userRef, .ip = header.ip.value, .ref = header.ref};
  *data = bytes.data();
  if (log_.Writes(Level::Call)) {
    log_.Write(Level::Call, "PXORcvpktGetMsg(ridx=%d) /no=%d/ type=%02x len=%d sd=%d ip=%s ref=%d\n", Handle(),
               nextMessage_, header.type, header.length, header.userRef, header.ip.Text().c_str(), header.ref);
    log_.Write(Level::Message, "                        data=\"%s\"\n",
               router::MaskMessageData(header.type, bytes).c_str());
  }
  ++nextMessage_;
  return PXO_OK;
}

int Connection::ToFront() {
  log_.Write(Level::Call, "PXORcvpktToFront(ridx=%d)\n", Handle());
  if (state_ != State::GOT_PACKET) return WrongState(PXO_ERR_NOT_RECEIVING, "PXORcvpktToFront", "GOT_PACKET");
  nextMessage_ = 0;
  return PXO_OK;
}

int Connection::Info(TPXORcvpktInfo* info) const {
  if (state_ != State::GOT_PACKET) return WrongState(PXO_ERR_NOT_RECEIVING, "PXORcvpktInfo", "GOT_PACKET");
  *info = {.wire_len = static_cast<std::uint32_t>(reply_->WireLength()),
           .len = static_cast<std::uint32_t>(reply_->Length()),
           .msgs = reply_->Count(),
           .priority = reply_->Header().pri,
           .reserved = 0};
  log_.Write(Level::Call, "PXORcvpktInfo(ridx=%d) msgs=%d\n", Handle(), info->msgs);
  return PXO_OK;
}

int Connection::Release() {
  log_.Write(Level::Call, "PXORcvpktRelease(ridx=%d)\n", Handle());
  if (state_ != State::GOT_PACKET) return WrongState(PXO_ERR_NOT_RECEIVING, "PXORcvpktRelease", "GOT_PACKET");
  state_ = State::IDLE;
  return PXO_OK;
}

}  // namespace corvel
