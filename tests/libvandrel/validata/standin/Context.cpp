#include "tests/libvandrel/validata/standin/Context.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace standin {
namespace {

std::atomic<int> liveObjects;

Certificates ReadStore(std::string_view location, std::string_view scheme) {
  if (!location.starts_with(scheme)) throw Failure{kNoFile};
  return DecodeStore(ReadFile(location.substr(scheme.size())));
}

Context Open(TCryptProv kind, const void* params) {
  if (kind == CRYPT_LOCAL) {
    const auto& local = *static_cast<const TLocalParam*>(params);
    if (local.Size != 48) throw Failure{StatusGeneric};
    return {ReadStore(local.pse, "pse://signed/"), ReadStore(local.LocalStore, "file://")};
  }
  const auto& remote = *static_cast<const TCrSrvParam*>(params);
  if (remote.Size != 32 || remote.Num == 0) throw Failure{StatusGeneric};
  return {ReadStore(remote.Servers[0], "ncacn_ip_tcp:")};
}

Context* NewContext(Context context) {
  ++liveObjects;
  return new Context(std::move(context));
}

TStatus CheckPassword(const TMemBlk* password) {
  return password->Bytes() == "pin" ? StatusOk : kBadPassword;
}

}  // namespace

const Certificate& Context::Own(const TCertId* id) const {
  for (const Certificate& certificate : own) {
    if (id ? id->ChoiceType == ID_CERTHASH && id->CertHash.Bytes() == Digest(certificate.Encode())
           : certificate.notAfter > std::time(nullptr)) {
      return certificate;
    }
  }
  throw Failure{StatusNotFound};
}

Certificates Context::All() const {
  Certificates all = own;
  all.insert(all.end(), others.begin(), others.end());
  return all;
}

void* Allocate(size_t size) {
  ++liveObjects;
  return std::calloc(size + 1, 1);
}

void Free(const void* memory) {
  if (memory) --liveObjects;
  std::free(const_cast<void*>(memory));
}

TMemBlk NewBlock(std::string_view bytes) {
  char* copy = NewArray<char>(bytes.size());
  return {static_cast<uint32_t>(bytes.copy(copy, bytes.size())), copy};
}

TText NewText(std::string_view text) {
  return NewBlock(text).buf;
}

/// The contexts and blocks that have been handed out and not given back.
EXPORT int StandInLiveObjects() {
  return liveObjects;
}

EXPORT TStatus VCERT_InitializeEx(TCryptProv kind, const void* params, Context** context) {
  return Guarded(nullptr, [&] { *context = NewContext(Open(kind, params)); });
}

EXPORT Context* VCERT_DuplicateContext(Context* context) {
  return NewContext(*context);
}

EXPORT TStatus VCERT_Uninitialize(Context* context) {
  --liveObjects;
  delete context;
  return StatusOk;
}

EXPORT void VCERT_FreeMem(Context*, void* memory) {
  Free(memory);
}

EXPORT TText VCERT_GetErrorText(TStatus status, char* text, uint64_t size) {
  std::snprintf(text, size, " Status %X\r\n", status);
  return text;
}

EXPORT TStatus VCERT_GetErrorLineEx(Context* context, TMemBlk* message, TMemBlk* file, int32_t* line, TMemBlk* data) {
  if (!context || !context->lastFailure) return StatusNotFound;
  context->reportedDetail = std::exchange(context->lastFailure, {})->detail;
  *message = TMemBlk::CreateFrom("refused\n");
  *file = TMemBlk::CreateFrom("standin.c");
  *line = 7;
  *data = TMemBlk::CreateFrom(context->reportedDetail);
  return StatusOk;
}

EXPORT TStatus VCERT_GenRandom(Context*, uint32_t length, TMemBlk* random) {
  *random = NewBlock(std::string(length, 'r'));
  return StatusOk;
}

EXPORT TStatus VCERT_SetAuthData(Context*, TMemBlk* password) {
  return CheckPassword(password);
}

EXPORT TStatus VCERT_Authorize(Context*, const TCertId* id, TcrsrvFunction, TMemBlk* password) {
  return id ? CheckPassword(password) : StatusNotFound;
}

EXPORT TStatus VCERT_UpdateCRLs(Context*) {
  return StatusOk;
}

}  // namespace standin
