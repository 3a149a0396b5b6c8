#include "libvandrel/cipher/openssl/RecordBio.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vandrel {
namespace {

/// What the callbacks call, from the one library that is loaded.
struct TBioCalls {
  decltype(&::BIO_get_data) GetData = nullptr;
  decltype(&::BIO_set_flags) SetFlags = nullptr;
  decltype(&::BIO_clear_flags) ClearFlags = nullptr;
};

TBioCalls Calls;

}  // namespace

BIO_METHOD* TRecordBio::NewMethod(const TOpenSslApi& api) {
  Calls = {api.BIO_get_data, api.BIO_set_flags, api.BIO_clear_flags};
  BIO_METHOD* method = api.BIO_meth_new(api.BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "packet records");
  if (method) {
    api.BIO_meth_set_write(method, Write);
    api.BIO_meth_set_read(method, Read);
    api.BIO_meth_set_ctrl(method, Control);
  }
  return method;
}

TRecordBio::TRecordBio(const TOpenSslApi& api) : fBio(api.RecordMethod() ? api.BIO_new(api.RecordMethod()) : nullptr) {
  if (!fBio) throw std::bad_alloc();
  api.BIO_set_data(fBio, this);
  api.BIO_set_init(fBio, 1);
}

TRecordBio::TLoan::TLoan(TRecordBio& owner, std::string_view records) : fOwner(owner) {
  if (fOwner.fHeld.empty()) {
    fOwner.fInput = records;
  } else {
    fOwner.fHeld.append(records);
    fOwner.fInput = fOwner.fHeld;
  }
}

TRecordBio::TLoan::~TLoan() {
  std::string& held = fOwner.fHeld;
  std::string_view& input = fOwner.fInput;
  if (input.empty()) {
    held.clear();
  } else if (!held.empty() && input.data() >= held.data() && input.data() < held.data() + held.size()) {
    held.erase(0, static_cast<std::size_t>(input.data() - held.data()));
  } else {
    held.assign(input);
  }
  input = held;
}

TRecordBio::TDirect::TDirect(TRecordBio& owner, std::string& target) : fOwner(owner), fStart(target.size()) {
  if (!fOwner.fOutput.empty()) {
    target += fOwner.fOutput;
    fOwner.fOutput.clear();
  }
  fOwner.fTarget = &target;
}

void TRecordBio::TDirect::Withdraw() {
  std::string& target = *std::exchange(fOwner.fTarget, nullptr);
  fOwner.fOutput.assign(target, fStart);
  target.resize(fStart);
}

// The callbacks are called from C, which no exception may cross.

int TRecordBio::Write(BIO* bio, const char* data, int size) try {
  auto* self = static_cast<TRecordBio*>(Calls.GetData(bio));
  (self->fTarget ? *self->fTarget : self->fOutput).append(data, static_cast<std::size_t>(size));
  return size;
} catch (...) {
  return -1;
}

int TRecordBio::Read(BIO* bio, char* data, int size) {
  std::string_view& input = static_cast<TRecordBio*>(Calls.GetData(bio))->fInput;
  Calls.ClearFlags(bio, BIO_FLAGS_RWS | BIO_FLAGS_SHOULD_RETRY);
  if (input.empty()) {
    // More records may come with the next packet.
    Calls.SetFlags(bio, BIO_FLAGS_READ | BIO_FLAGS_SHOULD_RETRY);
    return -1;
  }
  const std::size_t count = std::min(input.size(), static_cast<std::size_t>(std::max(size, 0)));
  std::memcpy(data, input.data(), count);
  input.remove_prefix(count);
  return static_cast<int>(count);
}

long TRecordBio::Control(BIO* bio, int command, long, void*) {
  const auto* self = static_cast<const TRecordBio*>(Calls.GetData(bio));
  switch (command) {
    case BIO_CTRL_FLUSH: return 1;
    case BIO_CTRL_PENDING: return static_cast<long>(self->fInput.size());
    case BIO_CTRL_WPENDING: return static_cast<long>(self->fOutput.size());
    default: return 0;
  }
}

}  // namespace vandrel
