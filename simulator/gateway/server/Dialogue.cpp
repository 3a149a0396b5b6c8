#include "simulator/gateway/server/Dialogue.h"

#include <algorithm>

namespace simulator {
namespace {

using enum Request;

/// The status that says "no" to a request of the type.
Status UsualRefusal(Request type) {
  switch (type) {
    case Logon:
    case Relogon: return Status::NotRegistered;
    case SetUp1:
    case SetUp2:
    case SetUp3:
    case SetUp4:
    case SetUpSecondStep: return Status::BadConfiguration;
    case Structure:
    case VersionedStructure:
    case Request::OpenTable:
    case OpenTableAtSnapshot:
    case Refresh: return Status::Ok;
    case Transaction:
    case AddressedTransaction:
    case SignedTransaction:
    case SelectBoards:
    case ExternalData:
    case ExternalDataRange: return Status::Rejected;
    default: return Status::BadArgument;
  }
}

/// A classic client that signs may not have learnt the server's version, and then sends a calendar time.
bool StartsWithCalendarTime(ByteReader body) {
  const int year = body.Word();
  const int month = body.Word();
  body.Word();
  const int day = body.Word();
  return year >= 2000 && year <= 2100 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::string ExtensionBlock(uint32_t type, const std::string& content) {
  return BigEndian(type << 16 | content.size()) + content;
}

}  // namespace

WireReply Dialogue::Answer(const ReceivedRequest& request) {
  try {
    const bool logon = request.type == Logon || request.type == Relogon;
    if (logon && options_.tls && options_.tlsOnly && !(tlsChannel_ && request.encrypted)) {
      throw Refusal("This gateway serves only clients that encrypt with TLS");
    }
    if (!request.isSigned) return Dispatch(request.type, ByteReader(request.body));
    if (!options_.unwrapSigned) throw Refusal("This gateway does not check signatures");
    return Dispatch(request.type, ByteReader(options_.unwrapSigned(request.body)));
  } catch (const Refusal& refusal) {
    return Refuse(request.type, refusal.StatusOr(UsualRefusal(request.type)), refusal.what());
  } catch (const std::exception& error) {
    return Refuse(request.type, Status::BadRequest, error.what());
  }
}

WireReply Dialogue::Refuse(Request type, Status status, std::string_view text) {
  constexpr size_t kShortestProbeAnswer = 16;
  WireReply reply{status, Counted(text)};
  if (type == Probe) reply.data.resize(std::max(reply.data.size(), kShortestProbeAnswer));
  return reply;
}

WireReply Dialogue::Dispatch(Request type, ByteReader body) {
  switch (type) {
    case Probe: return AnswerProbe();
    case SetUp1: return SetUpChannel(body.Rest(), 44);
    case SetUp2: return SetUpChannel(body.Rest(), 128);
    case SetUp3: return SetUpChannel(body.Rest(), 160);
    case SetUp4: return SetUpChannel(body.Rest(), 352);
    case SetUpSecondStep:
      if (!codec_.Cipher()) throw ProtocolError("No channel set-up is in progress");
      return {Status::Data, codec_.Cipher()->Handshake(body.Rest())};
    case Logon: return codec_.Bridge() ? LogOnBridge(type, body) : LogOnClassic(body);
    case Relogon: return codec_.Bridge() ? LogOnBridge(type, body) : LogOnClassicAgain(body);
    case Logoff: return LogOff();
    default: break;
  }
  if (!session_) throw Refusal("You are not logged on", Status::Terminating);
  // The clock is read only for a reply that tells the time.
  if (!options_.extensions || !codec_.Bridge()) return DispatchInSession(type, body);
  const Time start = Now();
  WireReply reply = DispatchInSession(type, body);
  AppendExtensions(reply, start);
  return reply;
}

WireReply Dialogue::DispatchInSession(Request type, ByteReader body) {
  switch (type) {
    case Structure: return {Status::Data, Counted(session_->Structure(1))};
    case VersionedStructure: return {Status::Data, Counted(session_->Structure(body.Int()))};
    case Transaction:
    case AddressedTransaction:
    case SignedTransaction: return RunTransaction(type, body);
    case Request::OpenTable:
    case OpenTableAtSnapshot: return OpenTable(type, body);
    case Refresh: return RefreshTables(body);
    case Request::CloseTable: return CloseTable(body);
    case Request::GetSnapshot: return GetSnapshot();
    case Request::SetSnapshot: return SetSnapshot(body);
    case ExternalData:
    case ExternalDataRange: return ReadExternalData(type, body);
    case Request::ServerInfo: return DescribeServer();
    case SelectBoards: return {Status::Ok, Counted(session_->SelectBoards(body.String()))};
    default: throw Refusal("Unknown request", Status::NotSupported);
  }
}

WireReply Dialogue::RunTransaction(Request type, ByteReader body) {
  const bool bridge = codec_.Bridge();
  if (bridge) {
    SkipClientTime(body);
  } else if (type == SignedTransaction) {
    body.Take(StartsWithCalendarTime(body) ? 16 : 8);
  }
  if (bridge || type != Transaction) body.Int();  // The client's address.
  const std::string name = body.String();
  const std::string params = body.String();
  if (!bridge) return Execute(name, params);

  const int32_t sequence = body.Int();
  const std::lock_guard lock(client_->lock);
  // A stalled link may deliver its transaction after the client has resent it and gone on to later ones.
  if (sequence < client_->lastSequence) throw ProtocolError("The transaction's sequence number is out of date");
  if (sequence != client_->lastSequence) {
    client_->lastReply = Execute(name, params);
    client_->lastSequence = sequence;
  }
  return client_->lastReply;
}

WireReply Dialogue::Execute(const std::string& name, const std::string& params) {
  try {
    return {Status::Ok, Counted(session_->Execute(name, params))};
  } catch (const Refusal& refusal) {
    return {refusal.StatusOr(Status::Rejected), Counted(refusal.Text())};
  }
}

WireReply Dialogue::ReadExternalData(Request type, ByteReader body) {
  const std::string dataSet = body.String();
  std::string data = session_->ExternalData(dataSet, body.String());
  if (type == ExternalDataRange) {
    data.erase(0, static_cast<uint32_t>(body.Int()));
    if (const uint32_t size = body.Int(); size != 0 && size < data.size()) data.resize(size);
  }
  return {Status::Ok, Counted(data)};
}

WireReply Dialogue::DescribeServer() {
  const simulator::ServerInfo info = session_->Info();
  const std::string versionAndFlags = {1, 0, 0, 0, 0, info.connected > 1};
  const std::string record = LittleEndian(info.connected) + LittleEndian(state_.system.SessionId()) +
                             Padded(info.name.substr(0, 32), 33) + versionAndFlags + LittleEndian(info.startTime) +
                             LittleEndian(info.stopTime) + LittleEndian(info.stopTime) + LittleEndian(info.stopTime) +
                             LittleEndian(info.date);
  // The boards and their terminator, then 13 bytes that clients skip.
  return {Status::Ok, Counted(record + info.boards + std::string(1 + 13, '\0') + info.systemLetter)};
}

void Dialogue::AppendExtensions(WireReply& reply, Time start) const {
  const Time now = Now();
  const std::string trailer =
      ExtensionBlock(1, PreciseTime(now)) + ExtensionBlock(2, "KAVR" + BigEndian((now - start).count()));
  reply.data += trailer + BigEndian(trailer.size());
  reply.extended = true;
}

}  // namespace simulator
