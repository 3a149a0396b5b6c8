#pragma once

#include <utility>

#include "libvandrel/cipher/CipherProvider.h"
#include "libvandrel/cipher/validata/store/ValidataCryptoProviderV6.h"

namespace vandrel {

/// Fills the record, unless it has been filled before.
void DescribeCertificate(const TValidataCertificate& certificate, TConnCertInfo& target);

/// What both Validata providers answer from their key store.
template <class TInterface>
class TValidataProvider : public TInterface {
public:
  explicit TValidataProvider(TValidataCryptoProvider::TOwner keyStore) : fCP(std::move(keyStore)) {}

  std::string Algorithm() const override { return std::string(fCP->SessionCertificate().GetAlgorithm()); }
  int Revision() const override { return static_cast<int>(fCP->PkiType()); }
  std::string Subject() const override { return std::string(fCP->SessionCertificate().GetSubject()); }
  void GetSelfCert(TConnCertInfo& target) override { DescribeCertificate(fCP->SessionCertificate(), target); }

protected:
  const TValidataCryptoProvider::TOwner fCP;
};

/// Signs requests with the user's key. Only the first signature on a channel carries the certificate.
class TValidataSigningProvider : public TValidataProvider<ISigningProvider> {
public:
  using TValidataProvider::TValidataProvider;

  std::string Name() const override { return "Validata.Signing"; }
  bool IsDefault() const override { return true; }
  void DropConnection() override { fCertificateSent = false; }

  void Logon(std::string_view, std::string_view, std::string_view) override {}
  TQELBuffer Sign(std::string_view source, bool& detachedSign) override;
  TQELBuffer Verify(std::vector<TCipherSignature>& signatures, std::string_view source) override;

private:
  bool fCertificateSent = false;
};

/// Exchanges certificates with the peer, then makes each packet an enveloped message for the peer's certificate.
class TValidataFrameEncryptProvider : public TValidataProvider<IEncryptProvider> {
public:
  using TValidataProvider::TValidataProvider;

  std::string Name() const override { return "Validata.FrameEncrypt"; }
  bool IsDefault() const override { return false; }
  void DropConnection() override { fPeerCertificate.reset(); }

  void CreateConnection(bool clientMode) override { fClientMode = clientMode; }
  int ClientStepCount() const override { return 2; }
  int ServerStepCount() const override { return 1; }
  TQELBuffer ClientStep(int stepNumber, std::string_view source) override;
  TQELBuffer ServerStep(int stepNumber, std::string_view source) override;
  bool ConnectionEstablished() const override { return fPeerCertificate != nullptr; }
  void Encrypt(std::string_view source, TQELBuffer& target) override {
    target += fCP->EncryptMem(source, {&fPeerCertificate, 1});
  }
  void Decrypt(std::string_view source, TQELBuffer& target) override { target += fCP->DecryptMem(source); }
  void GetPeerCert(TConnCertInfo& target) override;

private:
  TQELBuffer OwnCertificate() const;
  void AcceptPeer(std::string_view encoded);

  bool fClientMode = true;
  TValidataCertificateRef fPeerCertificate;
};

}  // namespace vandrel
