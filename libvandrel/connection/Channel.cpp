#include "libvandrel/connection/Channel.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "libvandrel/common/Win1251.h"
#include "libvandrel/compress/BZip2.h"
#include "libvandrel/connection/ServerChoice.h"

namespace vandrel {
namespace {

constexpr size_t MinReadStep = 256 * 1024;
constexpr int64_t TickFrequency = 1'000'000;

enum TExtensionType { ServerTimeExtension = 1, ElapsedTimeExtension = 2 };

bool ExpectsFirstReply(TRequestType type) {
  using enum TRequestType;
  return type == Logon || type == Relogon || type == Init1 || type == Init3 || type == Init4 || type == InitStep2;
}

bool LooksLikeDate(const TSystemTime& time) {
  return time.wYear >= 2000 && time.wYear <= 2100 && time.wMonth >= 1 && time.wMonth <= 12 && time.wDay >= 1 &&
         time.wDay <= 31;
}

const char* SyncResultText(TPreciseTimeSyncResult result) {
  if (result == TPreciseTimeSyncResult::tsAlreadySync) return "\t<-- Clock already synchronized well";
  if (result == TPreciseTimeSyncResult::tsSynchronized) return "\t<-- Smooth clock synchronization started";
  return "\t<-- Clock synchronized with a leap";
}

[[noreturn]] void ThrowBadExtensions() {
  throw std::runtime_error("Bad server extensions in reply packet");
}

}  // namespace

TRequestTimes TBridgeTimings::EndRequest(TPreciseTime startTick) const {
  const int64_t gate = std::max(GateExecTime, KavrExecTime);
  const int64_t trip = std::max(LastTripTime, gate);
  const int64_t full = std::max(PreciseElapsedTime(PreciseGetTickCount(), startTick), trip);
  const auto figure = [](int64_t time) { return static_cast<uint32_t>(time); };
  return {figure(full), figure(full - trip), figure(trip - gate), figure(gate - KavrExecTime), figure(KavrExecTime)};
}

TChannel::TChannel(TConnectionContext& context)
    : fContext(context), fCodec(context.Params.Media, context.Params.Compression, context.Providers) {}

void TChannel::Open() {
  TChosenServer server = ChooseServer(fContext);
  server.Socket.SetTimeout(std::max(fContext.Params.ReadTimeout, fContext.Environment.SocketTimeout));
  fContext.Traffic.ServerIp = server.Socket.SockAddr().sin_addr.s_addr;
  fTcpStream = std::move(server.Socket);
  fServerVersion = server.Version;
  fIOErrorMsg.clear();
  fCodec.Reset();
}

void TChannel::Close(bool orderly) {
  if (fTcpStream && orderly) fTcpStream->ShutdownWrite();
  fTcpStream.reset();
  if (fContext.Providers.Encrypt) fContext.Providers.Encrypt->DropConnection();
  if (fContext.Providers.Signing) fContext.Providers.Signing->DropConnection();
  fServerVersion = 0;
}

void TChannel::Abort() {
  if (fTcpStream) fTcpStream->Abort();
  fTcpStream.reset();
}

void TChannel::DiscardUnaskedData() {
  if (fTcpStream->ReadyToRead()) fTcpStream->Reconnect(fContext.Params.MaxConnectTime);
}

TQELResult TChannel::Exchange(TRequest& request, int64_t previousTripTime, TReply& reply) {
  fTimings = {};
  const std::string_view packet =
      fCodec.EncodeRequest(request, EncodeTripTime(previousTripTime, fServerVersion >= PreciseVersion));
  fContext.Traffic.SentUncompressed += sizeof(TPacketHdr) + request.Body.Position();
  ++fContext.Traffic.SentPackets;
  const TPreciseTime start = PreciseGetTickCount();
  if (!Write(packet)) return QEL_WRITE;

  const std::optional<TPacketHdr> header = ReadHeader(request.Type);
  if (!header || !Read(header->MsgLen, reply.Data)) return QEL_READ;
  fTimings.LastTripTime = PreciseElapsedTime(PreciseGetTickCount(), start);

  reply.Status = header->Status();
  Decode(*header, reply.Data);
  if (header->MsgType & TPacketHdr::Extensions) HandleExtensions(reply.Data);
  fTimings.GateExecTime = fTimings.KavrExecTime + (fContext.Params.IsBridge() ? DecodeTripTime(header->MsgType) : 0);
  return QEL_OK;
}

bool TChannel::Write(std::string_view packet) try {
  if (!fTcpStream) return Failed(ENOTCONN, {});
  fTcpStream->Write(packet);
  fContext.Traffic.SentBytes += packet.size();
  return true;
} catch (const ESocketError& error) {
  return Failed(error.Code, error.what());
}

bool TChannel::Read(size_t count, std::string& bytes) try {
  // The buffer grows with what really arrives, so that a false length costs no memory.
  for (bytes.clear(); bytes.size() < count;) {
    const size_t filled = bytes.size();
    const size_t step = std::min(count - filled, std::max(filled, MinReadStep));
    bytes.resize(filled + step);
    const size_t received = fTcpStream->Read(bytes.data() + filled, step);
    fContext.Traffic.RecvBytes += received;
    if (received < step) return Failed(ECONNRESET, {});
  }
  return true;
} catch (const ESocketError& error) {
  return Failed(error.Code, error.what());
}

bool TChannel::Failed(int code, std::string_view message) {
  fIOErrorCode = code;
  fIOErrorMsg = message;
  return false;
}

std::optional<TPacketHdr> TChannel::ReadHeader(TRequestType type) {
  TPacketHdr header;
  do {
    std::string bytes;
    if (!Read(sizeof header, bytes)) return std::nullopt;
    ++fContext.Traffic.RecvPackets;
    header = fCodec.DecodeReplyHeader(bytes);
  } while (header.Status() == TReplyStatus::KeepAlive);

  fContext.Traffic.RecvUncompressed += sizeof header + header.UncLen;
  if (header.IsAcceptableReply()) return header;
  const char* key = ExpectsFirstReply(type) ? "vandrel_BadServerReply" : "vandrel_BadReplyPacket";
  throw EBadReplyHeader(fContext.Texts.Localize(key, header.StatusCode(), header.MsgLen, header.UncLen));
}

void TChannel::Decode(const TPacketHdr& header, std::string& payload) {
  if ((header.MsgType & TPacketHdr::Encrypted) && !fContext.Providers.Encrypt) {
    throw ESocketError(fContext.Texts.Localize("vandrel_NoCPAvailable"));
  }
  if ((header.MsgType & TPacketHdr::BZip2) && !IsBZip2Loaded()) {
    fContext.Log.Log(LogErrors, "BZIP2 library not loaded - \"%s\" not found", BZip2Path);
  }
  fCodec.DecodeReplyData(header, payload);
}

void TChannel::HandleExtensions(std::string& data) {
  if (data.size() <= sizeof(uint32_t)) ThrowBadExtensions();
  const size_t end = data.size() - sizeof(uint32_t);
  const size_t length = LoadBigEndian(data, end);
  if (length > end) ThrowBadExtensions();

  try {
    TUlmarBuffer blocks(std::string_view(data).substr(end - length, length), TByteOrder::Network);
    while (blocks.BytesLeft() > 0) {
      const auto head = static_cast<uint32_t>(blocks.ReadInt());
      HandleExtension(head >> 16, blocks.ReadBytes(head & 0xFFFF));
    }
  } catch (const EInputError&) {
    ThrowBadExtensions();
  }
  data.resize(end - length);
}

void TChannel::HandleExtension(uint32_t type, std::string_view block) {
  if (block.size() < sizeof(uint64_t)) return;
  if (type == ServerTimeExtension) SynchronizeTime(NtoHPreciseTime(Load<uint64_t>(block)));
  if (type == ElapsedTimeExtension && block.starts_with("KAVR")) fTimings.KavrExecTime = LoadBigEndian(block, 4);
}

void TChannel::LogIOError(bool writeOperation) {
  std::string text = fIOErrorMsg;
  if (text.empty() || !fContext.Params.IsBridge()) {
    text = fIOErrorCode == ETIMEDOUT
               ? fContext.Texts.Localize(writeOperation ? "vandrel_IOErrorWrite" : "vandrel_IOErrorRead")
               : Format("system error %d: %s", fIOErrorCode, SysErrorMessage(fIOErrorCode));
  }
  fContext.Log.Log(LogErrors, "IO error: %s", text);
}

void TChannel::WriteClientTime(TOutStream& body) const {
  const TPreciseTime now = fContext.Clock.Now();
  if (fServerVersion >= PreciseVersion) {
    body.Write(BytesOf(HtoNPreciseTime(now)));
  } else {
    body.Write(BytesOf(PreciseTimeToSystemTime(now)));
  }
}

TServerTime TChannel::ReadServerTime(std::string_view block) {
  if (const auto calendar = Load<TSystemTime>(block); LooksLikeDate(calendar)) {
    return {calendar, SystemTimeToPreciseTime(calendar)};
  }
  fServerVersion = LoadBigEndian(block);
  const TPreciseTime precise = NtoHPreciseTime(Load<uint64_t>(block, 8));
  return {PreciseTimeToSystemTime(precise), precise};
}

void TChannel::SynchronizeTime(TPreciseTime serverTime) {
  if (!TServerTime::IsSet(serverTime)) {
    throw std::runtime_error(fContext.Texts.Localize("vandrel_NoServerTime"));
  }
  fContext.Log.Log(LogCalls, "\t--> Synchronizing DLL clock with ULMARBridge, skew=%d us, status=\"%s\", frequency=%d",
                   PreciseElapsedTime(fContext.Clock.Now(), serverTime), "Enabled", TickFrequency);
  fContext.Log.Log(LogCalls, SyncResultText(fContext.Clock.Synchronize(serverTime)));
}

}  // namespace vandrel
