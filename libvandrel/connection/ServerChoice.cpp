#include "libvandrel/connection/ServerChoice.h"

#include <cerrno>
#include <utility>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/connection/ServerProbe.h"

namespace vandrel {
namespace {

constexpr const char* StateNames[] = {"ssDisconnected", "ssError",     "ssConnecting", "ssWriting",
                                      "ssReading",      "ssNoBalance", "ssOK"};

[[noreturn]] void ThrowTimeout(const TConnectionContext& context) {
  throw ESocketError(context.Texts.Localize("vandrel_ConnectTimeout"));
}

TChosenServer SimpleConnect(const TConnectionContext& context) {
  const TConnectionParams& params = context.Params;
  const auto deadline = TSteadyClock::now() + params.MaxConnectTime;
  const std::vector<std::string_view> entries = Split(params.Host, ",");
  for (size_t i = 0; TSteadyClock::now() <= deadline; ++i) {
    try {
      return {TZSocket::Connect(THostEntry(entries[i], params.Service), params.MaxConnectTime)};
    } catch (const ESocketError&) {
      if (i + 1 == entries.size()) throw;
    }
  }
  ThrowTimeout(context);
}

std::string AddressText(const sockaddr_in& address) {
  return Format("%s:%d", Einet_ntoa(address.sin_addr.s_addr), ntohs(address.sin_port));
}

void LogServers(const TSockAddrList& list, TKavrLogFile& log) {
  log.Log(LogCalls, "\t%d server(s) found:", list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const TSockAddrItem& item = list[i];
    const std::string accessTime =
        item.TEAccessTime == PRECISE_EMPTY_TIME
            ? ""
            : Format(" (%s)", PreciseTimeToString(item.TEAccessTime, TPreciseDateTimeFormat::dtDateTime));
    log.Log(LogCalls,
            "\t%d) %s,\t%s [ver:0x%x],\tTeUP=%d%s, Pref=%d, Clients=%d, TripTime=%d us, ConnectTime=%d us, "
            "NumPackets=%d, Ciphers=%s",
            i, AddressText(item.SockAddr), StateNames[static_cast<int>(item.State)], item.ServerVer,
            item.BalanceInfo.KelmaTEUp, accessTime, int{item.Preferred}, item.BalanceInfo.ClientNum, item.AvgTripTime,
            item.ConnectTime, item.PacketCount, Join(item.CipherList, ","));
  }
}

TChosenServer BalancedConnect(TConnectionContext& context) {
  TSockAddrList list = FindServers(context.Params, context.LastError);
  LogServers(list, context.Log);
  if (list.empty()) throw ESocketError(EADDRNOTAVAIL, "connect");

  TSockAddrItem& winner = list.front();
  if (winner.State <= TSocketState::ssError) {
    if (!context.LastError.empty()) throw ESocketError(context.LastError);
    throw ESocketError(ECONNREFUSED, "connect");
  }
  if (winner.State < TSocketState::ssNoBalance) ThrowTimeout(context);

  context.Log.Log(LogCalls, "\tConnecting to: %s", AddressText(winner.SockAddr));
  context.LastError.clear();
  context.Params.PreferredIp = winner.TargetIp;
  context.Params.CipherList = winner.CipherList;
  return {TZSocket(std::move(winner.Socket), winner.SockAddr), winner.ServerVer};
}

}  // namespace

TChosenServer ChooseServer(TConnectionContext& context) {
  if (context.Params.Host.empty()) throw EConfigError(context.Texts.Localize("vandrel_NoServerAddress"));
  return context.Params.IsBridge() ? BalancedConnect(context) : SimpleConnect(context);
}

}  // namespace vandrel
