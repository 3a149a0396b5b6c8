#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "libvandrel/cipher/validata/binding/VcertRecords.h"
#include "tests/libvandrel/validata/standin/Formats.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace standin {

using namespace vandrel::vcert;

/// An open key store. A local one is read from the two files that it names; a crypto server's address is the name of
/// the file with its certificates.
struct Context {
  Certificates own;
  Certificates others;
  std::optional<Failure> lastFailure;
  std::string reportedDetail;

  /// The certificate that the identifier names, or without one the first that has not expired.
  const Certificate& Own(const TCertId* id) const;
  Certificates All() const;
};

/// Turns a Failure into its status, and keeps it for the error stack.
template <class Work>
TStatus Guarded(Context* context, Work work) try {
  work();
  return StatusOk;
} catch (const Failure& failure) {
  if (context) context->lastFailure = failure;
  return failure.status;
}

/// Zeroed memory, counted until it is freed.
void* Allocate(size_t size);
void Free(const void* memory);

template <class T>
T* NewArray(size_t count) {
  return static_cast<T*>(Allocate(count * sizeof(T)));
}

TMemBlk NewBlock(std::string_view bytes);
TText NewText(std::string_view text);
TCertificate NewRecord(const Certificate& certificate);

}  // namespace standin

EXPORT void VCERT_FreeCert(standin::Context*, standin::TCertificate* record);
