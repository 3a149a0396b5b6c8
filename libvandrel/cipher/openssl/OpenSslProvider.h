#pragma once

#include <optional>

#include "libvandrel/cipher/CipherProvider.h"
#include "libvandrel/cipher/openssl/SslSession.h"

namespace vandrel {

/// Encrypts packets with a TLS session whose handshake travels in the set-up requests.
class TOpenSslSessionEncryptProvider : public IEncryptProvider {
public:
  explicit TOpenSslSessionEncryptProvider(TSslOptions options);

  std::string Name() const override { return "OpenSsl.SessionEncrypt"; }
  std::string Algorithm() const override;
  bool IsDefault() const override { return false; }
  int Revision() const override { return 0; }
  std::string Subject() const override;
  void GetSelfCert(TConnCertInfo& target) override;
  void DropConnection() override;

  void CreateConnection(bool clientMode) override;
  int ClientStepCount() const override { return 3; }
  int ServerStepCount() const override { return 2; }
  TQELBuffer ClientStep(int stepNumber, std::string_view source) override;
  TQELBuffer ServerStep(int stepNumber, std::string_view source) override;
  bool ConnectionEstablished() const override;
  void Encrypt(std::string_view source, TQELBuffer& target) override;
  void Decrypt(std::string_view source, TQELBuffer& target) override;
  void GetPeerCert(TConnCertInfo& target) override;

private:
  TSslSession& Session();
  TQELBuffer Step(std::string_view role, int stepNumber, int stepCount, std::string_view source);

  TSslOptions fOptions;
  std::optional<TSslSession> fSSL;  ///< Absent between channels.
  bool fClientMode = true;
};

}  // namespace vandrel
