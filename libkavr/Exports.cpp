#include "libkavr/core/Library.h"
#include "libkavr/kavr.h"
#include "router/Guarded.h"
#include "router/logon/Scramble.h"

namespace {

constexpr int kInterfaceVersion = 3;
constexpr int kNoRef = -1;

kavr::Library& TheLibrary() {
  // Never destroyed: the host's threads may still be in a call while it exits.
  static auto* const library = new kavr::Library(*new router::SystemHost);
  return *library;
}

template <class Method, class... Arguments>
auto Call(Method method, const Arguments&... arguments) {
  return router::Guarded(KAVR_ERR_NOMEMORY, [&] { return (TheLibrary().*method)(arguments...); });
}

}  // namespace

using kavr::Library;

int KAVRInit() {
  return KAVR_OK;
}

int KAVRVersion() {
  return kInterfaceVersion;
}

int KelmaConnect(const char* connstr, int errlen, char* errbuf, int* connectnum) {
  return Call(&Library::Connect, connstr, kavr::ConnectOutput{connectnum, errbuf, errlen});
}

int KAVRConnect(const char* service, const char* hosttype, const char* logon, int timeout, int connecttime,
                int* connectnum, char* errbuf, int errlen, const char* prefip, const char* bcstaddr, int bufsize,
                int logontype, const char* bchost) {
  const kavr::ClassicArguments arguments{service, hosttype, logon,   timeout,   connecttime,
                                         prefip,  bcstaddr, bufsize, logontype, bchost};
  return Call(&Library::ConnectClassic, arguments, kavr::ConnectOutput{connectnum, errbuf, errlen});
}

int KAVRLogonChange(int idx, const char* logon) {
  return Call(&Library::LogonChange, idx, logon);
}

int KAVRGetServerIp(int idx, unsigned* ip) {
  return Call(&Library::GetServerIp, idx, ip);
}

unsigned GetIP(int idx) {
  unsigned ip = 0;
  KAVRGetServerIp(idx, &ip);
  return ip;
}

int KAVRStartPacketEx(int idx, int msgtype, const char* data, int msglen, int ref) {
  return Call(&Library::StartPacket, idx, kavr::OutgoingMessage{msgtype, data, msglen, ref});
}

int KAVRStartPacket(int idx, int msgtype, const char* data, int msglen) {
  return KAVRStartPacketEx(idx, msgtype, data, msglen, kNoRef);
}

int KAVRAddMessageEx2(int idx, int msgtype, const char* data, int msglen, int ref, unsigned clientip) {
  return Call(&Library::AddMessage, idx, kavr::OutgoingMessage{msgtype, data, msglen, ref, {clientip}});
}

int KAVRAddRequest(int idx, int msgtype, const char* data, int msglen, int ref, unsigned clientip) {
  return KAVRAddMessageEx2(idx, msgtype, data, msglen, ref, clientip);
}

int KAVRAddMessageEx(int idx, int msgtype, const char* data, int msglen, int ref) {
  return KAVRAddMessageEx2(idx, msgtype, data, msglen, ref, 0);
}

int KAVREndPacket(int idx) {
  return Call(&Library::EndPacket, idx);
}

int KAVRResetPacket(int idx) {
  return Call(&Library::ResetPacket, idx);
}

int KAVRSendEx(int idx, int msgtype, const char* data, int msglen, int ref) {
  const int result = KAVRStartPacketEx(idx, msgtype, data, msglen, ref);
  return result == KAVR_OK ? KAVREndPacket(idx) : result;
}

int KAVRSend(int idx, int msgtype, const char* data, int msglen) {
  return KAVRSendEx(idx, msgtype, data, msglen, kNoRef);
}

int KAVRRecv(int idx, int blockflag) {
  return Call(&Library::Recv, idx, blockflag);
}

int KAVRNumMessages(int idx, unsigned* count) {
  return Call(&Library::NumMessages, idx, count);
}

int KAVRMessageEx(int idx, int msgno, TKAVRMsg* msg, int* userref) {
  return Call(&Library::Message, idx, msgno, msg, userref);
}

int KAVRMessage(int idx, int msgno, TKAVRMsg* msg) {
  return KAVRMessageEx(idx, msgno, msg, nullptr);
}

unsigned KAVRSocketAddressPort(int idx, int* port) {
  return Call(&Library::SocketAddress, idx, port);
}

unsigned KAVRSocketAddress(int idx) {
  return KAVRSocketAddressPort(idx, nullptr);
}

int KAVRDisconnect(int idx) {
  return Call(&Library::Disconnect, idx);
}

int ScramblePassword(const char* password, char* out, int outlen) {
  return router::Guarded(
      -1, [&] { return router::ScrambleInto(password, out, outlen, router::SystemHost().WallClock()) ? 0 : -1; });
}
