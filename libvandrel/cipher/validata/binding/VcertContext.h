#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libvandrel/cipher/validata/binding/VcertApi.h"

namespace vandrel::vcert {

/// A working context of the library: makes calls on it, turns their statuses into EValidataError and closes it.
class TVcertContext {
public:
  /// Takes over the handle; without one, the context is not open yet.
  explicit TVcertContext(std::shared_ptr<const TVCERTApi> api, TContext handle = nullptr);
  TVcertContext(const TVcertContext&) = delete;
  ~TVcertContext();

  const TVCERTApi& Api() const { return *fApi; }
  const std::shared_ptr<const TVCERTApi>& SharedApi() const { return fApi; }

  TStatus Open(TCryptProv kind, void* params) { return fApi->InitializeEx.Function(kind, params, &fHandle); }

  /// Calls an entry point with the context as its first argument.
  template <class TEntry, class... TArgs>
  auto Call(const TEntry& entry, TArgs... args) const {
    return entry.Function(fHandle, args...);
  }

  /// The same, but any failure raises, and so does an entry point that the library lacks.
  template <class TEntry, class... TArgs>
  void Run(const TEntry& entry, TArgs... args) const {
    Check(entry.Function ? Call(entry, args...) : StatusUnsupported, entry.Name);
  }

  /// Raises on any status but success, with the library's text for it and its stack of messages.
  void Check(TStatus status, std::string_view funcName) const;

  void FreeMem(void* memory) const;

private:
  std::vector<std::string> GetErrorStack() const;

  std::shared_ptr<const TVCERTApi> fApi;
  TContext fHandle;
};

/// A block for the library to fill, released with this object.
class TLibraryBlock {
public:
  explicit TLibraryBlock(const TVcertContext& context) : fContext(context) {}
  TLibraryBlock(const TLibraryBlock&) = delete;
  ~TLibraryBlock() { fContext.FreeMem(fBlock.buf); }

  TMemBlk* Get() { return &fBlock; }
  std::string Bytes() const { return std::string(fBlock.Bytes()); }

private:
  const TVcertContext& fContext;
  TMemBlk fBlock{};
};

/// Gives the texts and arrays of a certificate record back to the library.
struct TFreeCertRecord {
  const TVcertContext* Context;
  void operator()(TCertificate* record) const;
};
using TCertRecord = std::unique_ptr<TCertificate, TFreeCertRecord>;

/// Takes over the contents of a record that the library filled, and leaves it empty.
TCertRecord TakeCertRecord(const TVcertContext& context, TCertificate& record);

}  // namespace vandrel::vcert
