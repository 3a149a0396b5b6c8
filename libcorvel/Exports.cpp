#include "libcorvel/core/Library.h"
#include "libcorvel/corvel.h"
#include "router/Guarded.h"

namespace {

corvel::Library& TheLibrary() {
  // Never destroyed: the host's threads may still be in a call while it exits.
  static auto* const library = new corvel::Library(*new router::SystemHost);
  return *library;
}

template <class Method, class... Arguments>
int Call(Method method, const Arguments&... arguments) {
  return router::Guarded(PXO_ERR_NO_MEMORY, [&] { return (TheLibrary().*method)(arguments...); });
}

}  // namespace

using corvel::Library;

int PXOInit(int api_version) {
  return Call(&Library::Init, api_version);
}

int PXOLogSettings(int level, FILE* file) {
  return Call(&Library::LogSettings, level, file);
}

int PXOConnNew(const char* connstr, int flags, PxoEventCallback callback, void* context, int* cidx, char* text,
               unsigned* text_size) {
  return Call(&Library::ConnNew, connstr, flags, corvel::Listener{callback, context},
              corvel::ConnectOutput{cidx, text, text_size});
}

int PXOConnDestroy(int cidx) {
  return Call(&Library::ConnDestroy, cidx);
}

int PXOConnLogonChange(int cidx, const char* logon) {
  return Call(&Library::ConnLogonChange, cidx, logon);
}

int PXOLogonScramble(const char* password, char* out, int out_size) {
  return Call(&Library::LogonScramble, password, out, out_size);
}

int PXOSndpktNew(int cidx, unsigned flags, void*, int* sidx) {
  return Call(&Library::SndpktNew, cidx, flags, sidx);
}

int PXOSndpktAddMsg(int sidx, const TPXOMsg* msg, const char* data) {
  return Call(&Library::SndpktAddMsg, sidx, msg, data);
}

int PXOSndpktSend(int sidx) {
  return Call(&Library::SndpktSend, sidx);
}

int PXOSndpktCancel(int sidx) {
  return Call(&Library::SndpktCancel, sidx);
}

int PXORcvpktWait(int cidx, unsigned timeout, int* ridx) {
  return Call(&Library::RcvpktWait, cidx, timeout, ridx);
}

int PXORcvpktGetMsg(int ridx, TPXOMsg* msg, const char** data) {
  return Call(&Library::RcvpktGetMsg, ridx, msg, data);
}

int PXORcvpktToFront(int ridx) {
  return Call(&Library::RcvpktToFront, ridx);
}

int PXORcvpktInfo(int ridx, TPXORcvpktInfo* info) {
  return Call(&Library::RcvpktInfo, ridx, info);
}

int PXORcvpktRelease(int ridx) {
  return Call(&Library::RcvpktRelease, ridx);
}
