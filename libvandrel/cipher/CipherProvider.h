#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "libvandrel/common/vandrel.h"

namespace vandrel {

/// Bytes that their holder owns. A provider copies its output out of its own memory into one of these.
using TQELBuffer = std::string;

/// One party of a certificate. Like all text in the library it is in code page 1251.
struct TConnCertPersonInfo {
  std::string Subject;
  std::string OrganizationName;
  std::string SurName;
  std::string Description;
};

/// What a provider reports about a certificate.
struct TConnCertInfo {
  bool Initialized = false;  ///< Once it is set, no provider fills the record again.
  TConnCertPersonInfo Owner;
  TConnCertPersonInfo Issuer;
  std::string Algorithm;
  std::string CertID;
  std::chrono::sys_seconds ValidFrom;
  std::chrono::sys_seconds ValidTo;
  std::chrono::sys_seconds PrivateValidFrom;
  std::chrono::sys_seconds PrivateValidTo;
  int32_t CertType = QEL_CERT_NONE;
  bool CertExpired = false;
  bool CertRevoked = false;
  TQELBuffer CertEncoded;  ///< DER.
};

/// The outcome of verifying one signature.
struct TCipherSignature {
  uint32_t Status = 0;
  std::string StatusStr;
  std::chrono::sys_seconds SignTime;
  std::string Subject;
  std::string CertID;
  std::string Algorithm;
};

/// What signing and encryption providers have in common. A provider belongs to one connection, serves one caller at a
/// time, and reports failures by exceptions that its factory knows how to word.
class ICipherProvider {
public:
  virtual ~ICipherProvider() = default;

  virtual std::string Name() const = 0;
  virtual std::string Algorithm() const = 0;

  /// Whether the server assumes this provider without being told.
  virtual bool IsDefault() const = 0;

  /// 0 to 15; it goes into the top bits of the protocol version in the set-up record.
  virtual int Revision() const = 0;

  /// The subject of the provider's own certificate; empty without one.
  virtual std::string Subject() const = 0;
  virtual void GetSelfCert(TConnCertInfo& target) = 0;

  /// Forgets the closed channel, so that the provider can serve the next one.
  virtual void DropConnection() = 0;
};

class ISigningProvider : public ICipherProvider {
public:
  /// Told once, after the connection's first logon.
  virtual void Logon(std::string_view userId, std::string_view ifaceName, std::string_view message) = 0;

  /// Returns the signature alone when detached, else a signed message that holds the source. The provider may change
  /// the flag to tell which form it made.
  virtual TQELBuffer Sign(std::string_view source, bool& detachedSign) = 0;

  /// Lists the signatures of a signed message and returns its data without them.
  virtual TQELBuffer Verify(std::vector<TCipherSignature>& signatures, std::string_view source) = 0;
};

class IEncryptProvider : public ICipherProvider {
public:
  virtual void CreateConnection(bool clientMode) = 0;

  /// A connection accepts 2 or 3 client steps.
  virtual int ClientStepCount() const = 0;
  virtual int ServerStepCount() const = 0;

  /// Handshake steps, numbered from 0: each takes what the peer sent last and returns what to send next.
  virtual TQELBuffer ClientStep(int stepNumber, std::string_view source) = 0;
  virtual TQELBuffer ServerStep(int stepNumber, std::string_view source) = 0;
  virtual bool ConnectionEstablished() const = 0;

  /// Each appends to the target, whose memory the caller keeps from packet to packet.
  virtual void Encrypt(std::string_view source, TQELBuffer& target) = 0;
  virtual void Decrypt(std::string_view source, TQELBuffer& target) = 0;
  virtual void GetPeerCert(TConnCertInfo& target) = 0;
};

/// The protection of one connection; either provider may be absent.
struct TCipherProviders {
  std::unique_ptr<ISigningProvider> Signing;
  std::unique_ptr<IEncryptProvider> Encrypt;
};

}  // namespace vandrel
