#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "libvandrel/cipher/openssl/OpenSslApi.h"

namespace vandrel {

/// The transport of a TLS session whose records travel inside packets. The session reads the records of a packet
/// where they lie, and writes those of a packet into it; nothing is copied into buffers of the library's own.
class TRecordBio {
public:
  /// The BIO belongs to the session that it is given to, and must not outlive this object.
  explicit TRecordBio(const TOpenSslApi& api);
  TRecordBio(const TRecordBio&) = delete;
  TRecordBio& operator=(const TRecordBio&) = delete;

  /// Made once with the library, which frees it.
  static BIO_METHOD* NewMethod(const TOpenSslApi& api);

  BIO* Bio() const { return fBio; }

  /// Lends records to the session for one call. What it hasn't read by the end of the call is kept for the next.
  class TLoan {
  public:
    TLoan(TRecordBio& owner, std::string_view records);
    TLoan(const TLoan&) = delete;
    ~TLoan();

  private:
    TRecordBio& fOwner;
  };

  /// Sends what the session writes during one call straight to the end of a target, such as the packet that carries the
  /// records, rather than through a buffer of its own. What it wrote before goes first.
  class TDirect {
  public:
    TDirect(TRecordBio& owner, std::string& target);
    TDirect(const TDirect&) = delete;
    ~TDirect() { fOwner.fTarget = nullptr; }

    /// For a call that failed, whose packet is not sent: the target is left as it was, and what went into it goes
    /// ahead of the records of the next call.
    void Withdraw();

  private:
    TRecordBio& fOwner;
    std::size_t fStart;
  };

  /// Whether records are left that the session hasn't read.
  bool HasInput() const { return !fInput.empty(); }

  /// What the session has written outside a direct call, such as a handshake flight or an alert.
  std::string TakeOutput() { return std::exchange(fOutput, {}); }

private:
  static int Write(BIO* bio, const char* data, int size);
  static int Read(BIO* bio, char* data, int size);
  static long Control(BIO* bio, int command, long number, void* pointer);

  BIO* fBio;
  std::string fOutput;
  std::string* fTarget = nullptr;  ///< Where a direct call writes.
  std::string_view fInput;         ///< Into the lent records, or into fHeld.
  std::string fHeld;
};

}  // namespace vandrel
