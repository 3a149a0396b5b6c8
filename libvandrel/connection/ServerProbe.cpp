#include "libvandrel/connection/ServerProbe.h"

#include <algorithm>
#include <sys/socket.h>
#include <vector>

#include "libvandrel/common/ByteOrder.h"
#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/protocol/Reply.h"

namespace vandrel {
namespace {

using enum TSocketState;

constexpr size_t MaxNumberOfAddr = 1024;
constexpr int ProbesPerServer = 10;
constexpr size_t MaxAnswerSize = 1053;
constexpr TMilliseconds LateAnswerWait{1000};
constexpr TMilliseconds MaxDrainTime{1000};

/// An answer has the four load figures, and as many of the later fields as the server's version knows.
constexpr size_t ServerVerOffset = sizeof(TBalanceInfo);
constexpr size_t AccessTimeOffset = 20;
constexpr size_t CipherListOffset = 28;
constexpr size_t CipherNameSize = 12;
constexpr size_t CipherListEnd = CipherListOffset + 8 * CipherNameSize;

bool SendRecord(const TSockAddrItem& item, TRequestType type, std::string_view record) {
  const auto size = static_cast<uint32_t>(record.size());
  std::string packet(BytesOf(HtonPacketHdr({static_cast<uint32_t>(type), size, size})));
  packet += record;
  return send(item.Socket.Handle(), packet.data(), packet.size(), MSG_NOSIGNAL) == std::ssize(packet);
}

void ReadBalanceInfo(std::string_view data, TSockAddrItem& item) {
  item.BalanceInfo = {LoadBigEndian(data), LoadBigEndian(data, 4), LoadBigEndian(data, 8), LoadBigEndian(data, 12)};
  if (data.size() >= AccessTimeOffset) item.ServerVer = LoadBigEndian(data, ServerVerOffset);
  if (data.size() >= CipherListOffset) item.TEAccessTime = NtoHPreciseTime(Load<uint64_t>(data, AccessTimeOffset));
  if (data.size() < CipherListEnd) return;
  item.CipherList.clear();
  for (size_t offset = CipherListOffset; offset < CipherListEnd; offset += CipherNameSize) {
    const std::string_view name = EWordNum('\0', data.substr(offset, CipherNameSize), 1);
    if (!name.empty()) item.CipherList.emplace_back(name);
  }
}

/// Moves the connecting gateways through their probes.
class TProber {
public:
  TProber(const TConnectionParams& params, std::span<TSockAddrItem> items, std::string& refusal)
      : fParams(params), fItems(items), fRefusal(refusal) {}

  void Run() {
    const auto start = TSteadyClock::now();
    while (true) {
      const auto elapsed = std::chrono::floor<TMilliseconds>(TSteadyClock::now() - start);
      TMilliseconds remaining = (fAnswered ? fParams.MinConnectTime : fParams.MaxConnectTime) - elapsed;
      if (remaining.count() < 1) {
        fOver = true;
        if (elapsed >= fParams.MaxConnectTime || std::ranges::none_of(fItems, HasAnswerInFlight)) break;
        remaining = LateAnswerWait;
      }
      if (!Advance(remaining)) break;
    }
    for (TSockAddrItem& item : fItems) {
      if (item.State == ssWriting && item.PacketCount > 0) item.State = ssOK;
    }
  }

private:
  static bool HasAnswerInFlight(const TSockAddrItem& item) { return item.State == ssReading && item.PacketCount > 0; }

  static pollfd WaitEntry(const TSockAddrItem& item) {
    if (item.State == ssReading) return {item.Socket.Handle(), POLLIN};
    if (item.State == ssConnecting || item.State == ssWriting) return {item.Socket.Handle(), POLLOUT};
    return {.fd = -1};
  }

  /// False when there is nothing left to wait for.
  bool Advance(TMilliseconds timeout) {
    std::vector<pollfd> entries(fItems.size());
    std::ranges::transform(fItems, entries.begin(), WaitEntry);
    if (std::ranges::all_of(entries, [](const pollfd& entry) { return entry.fd < 0; })) return false;
    if (Poll(entries, timeout) < 0) return false;
    for (size_t i = fItems.size(); i-- > 0;) {
      if (entries[i].revents != 0) fItems[i].State = NextState(fItems[i]);
    }
    return true;
  }

  TSocketState NextState(TSockAddrItem& item) {
    const TPreciseTime now = PreciseGetTickCount();
    if (item.State == ssConnecting) {
      item.ConnectTime = PreciseElapsedTime(now, item.ConnectedTicks);
      return ConnectResult(item.Socket) == 0 ? ssWriting : ssError;
    }
    if (item.State == ssWriting) {
      if (item.PacketCount == 0) item.StartTicks = now;
      return SendRecord(item, TRequestType::Balance, BytesOf(fParams.Caller())) ? ssReading : ssError;
    }
    char bytes[MaxAnswerSize];
    const ssize_t size = recv(item.Socket.Handle(), bytes, sizeof bytes, 0);
    return size < 0 ? ssError : TakeAnswer(item, {bytes, static_cast<size_t>(size)}, now);
  }

  TSocketState TakeAnswer(TSockAddrItem& item, std::string_view packet, TPreciseTime now) {
    const TPacketHdr header = NtohPacketHdr(packet);
    if (!header.IsAcceptableReply() || packet.size() != sizeof header + header.MsgLen ||
        header.MsgLen != header.UncLen || header.MsgLen < sizeof(TBalanceInfo)) {
      return ssError;
    }
    item.AvgTripTime = PreciseElapsedTime(now, item.StartTicks) / ++item.PacketCount;
    const TReply reply{header.Status(), std::string(packet.substr(sizeof header))};
    if (reply.Status == TReplyStatus::NotSupported) {
      if (fRefusal.empty()) fRefusal = reply.Text();
      return ssError;
    }
    if (reply.Status != TReplyStatus::Ok) return ssNoBalance;
    fAnswered = true;
    ReadBalanceInfo(reply.Data, item);
    return item.PacketCount < ProbesPerServer && !fOver ? ssWriting : ssOK;
  }

  const TConnectionParams& fParams;
  std::span<TSockAddrItem> fItems;
  std::string& fRefusal;
  bool fAnswered = false;
  bool fOver = false;
};

int64_t LoadOf(const TSockAddrItem& item) {
  const TBalanceInfo& info = item.BalanceInfo;
  return (info.MinRequestTime + info.ClientNum * info.MsPerClient) * 1000 + item.AvgTripTime;
}

bool IsBetter(const TSockAddrItem& a, const TSockAddrItem& b) {
  if (a.State != b.State) return a.State > b.State;
  if (a.BalanceInfo.KelmaTEUp != b.BalanceInfo.KelmaTEUp) return a.BalanceInfo.KelmaTEUp > b.BalanceInfo.KelmaTEUp;
  const bool bothSawEngine = a.TEAccessTime != PRECISE_EMPTY_TIME && b.TEAccessTime != PRECISE_EMPTY_TIME;
  if (a.BalanceInfo.KelmaTEUp == 0 && bothSawEngine && a.TEAccessTime != b.TEAccessTime) {
    return a.TEAccessTime < b.TEAccessTime;
  }
  if (a.Preferred != b.Preferred) return a.Preferred;
  if (LoadOf(a) != LoadOf(b)) return LoadOf(a) < LoadOf(b);
  return a.ConnectTime < b.ConnectTime;
}

/// Reads a socket to its end before closing it, so that the close doesn't discard what was sent last.
void DoCloseSocket(TDescriptor socket, TSteadyClock::time_point deadline) {
  char discarded[4096];
  while (socket.IsOpen() && TSteadyClock::now() < deadline &&
         WaitFor(socket, POLLIN, std::chrono::ceil<TMilliseconds>(deadline - TSteadyClock::now())) &&
         recv(socket.Handle(), discarded, sizeof discarded, 0) > 0) {
  }
}

void DismissLosers(TSockAddrList& list) {
  const TSockAddrItem& first = list.front();
  const std::span losers = std::span(list).subspan(first.State >= ssNoBalance ? 1 : 0);
  for (const TSockAddrItem& item : losers) {
    if (item.State == ssOK && item.ServerVer >= PreciseVersion) {
      SendRecord(item, TRequestType::WinnerIp, BytesOf(first.SockAddr.sin_addr.s_addr));
    }
    if (item.Socket.IsOpen()) shutdown(item.Socket.Handle(), SHUT_WR);
  }
  const auto deadline = TSteadyClock::now() + MaxDrainTime;
  for (TSockAddrItem& item : losers) DoCloseSocket(std::move(item.Socket), deadline);
}

}  // namespace

TSockAddrList FindServers(const TConnectionParams& params, std::string& refusal) {
  refusal.clear();
  TSockAddrList list =
      GatherAddresses(params.Host, params.Service, params.PreferredIp, MaxNumberOfAddr, params.MaxConnectTime);
  const size_t started = ConnectAll(list);
  if (started == 0) return list;
  TProber(params, std::span(list).first(started), refusal).Run();
  SortIpsByLoad(list);
  DismissLosers(list);
  return list;
}

void SortIpsByLoad(TSockAddrList& list) {
  // Access times count only where both sides have one, so the ranking is not transitive and std::sort must not be used.
  for (size_t i = 1; i < list.size(); ++i) {
    for (size_t j = i; j > 0 && IsBetter(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
  }
}

}  // namespace vandrel
