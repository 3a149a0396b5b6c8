#include "libvandrel/cipher/validata/ValidataProviders.h"

#include "libvandrel/cipher/validata/ValidataError.h"
#include "libvandrel/common/Format.h"

namespace vandrel {
namespace {

TConnCertPersonInfo DescribePerson(std::string_view name, const vcert::TAltName& altName) {
  const auto text = [](vcert::TText value) { return std::string(vcert::TextOf(value)); };
  return {std::string(name), text(altName.OrganizationName), text(altName.Surname), text(altName.Description)};
}

int32_t CertTypeOf(TValidataAlgorithmFamily family) {
  if (family == TValidataAlgorithmFamily::vafRsa) return QEL_CERT_RSA;
  return family == TValidataAlgorithmFamily::vafTumar ? QEL_CERT_TUMAR : QEL_CERT_VALIDATA;
}

TCipherSignature DescribeSignature(const TValidataSignature& signature) {
  TCipherSignature described{.Status = signature.Status, .StatusStr = signature.StatusStr, .SignTime = signature.Time};
  if (const TValidataCertificateRef& signer = signature.Certificate) {
    described.Subject = signer->GetSubject();
    described.CertID = signer->CertificateID(": ");
    described.Algorithm = signer->GetAlgorithm();
  }
  return described;
}

}  // namespace

void DescribeCertificate(const TValidataCertificate& certificate, TConnCertInfo& target) {
  if (target.Initialized) return;
  const vcert::TCertificate& record = certificate.Certificate();
  target = {.Initialized = true,
            .Owner = DescribePerson(certificate.GetSubject(), record.SubjectAltName),
            .Issuer = DescribePerson(certificate.GetIssuer(), record.IssuerAltName),
            .Algorithm = std::string(certificate.GetAlgorithm()),
            .CertID = certificate.CertificateID(": "),
            .ValidFrom = certificate.GetNotBefore(),
            .ValidTo = certificate.GetNotAfter(),
            .PrivateValidFrom = certificate.GetNotBeforePrivate(),
            .PrivateValidTo = certificate.GetNotAfterPrivate(),
            .CertType = CertTypeOf(certificate.AlgorithmFamily()),
            .CertExpired = certificate.IsExpired(),
            .CertRevoked = certificate.IsRevoked(),
            .CertEncoded = TQELBuffer(record.CertEncoded.Bytes())};
}

TQELBuffer TValidataSigningProvider::Sign(std::string_view source, bool& detachedSign) {
  TQELBuffer message = fCP->SignMem(source, detachedSign, /*addSessionCertificate=*/!fCertificateSent);
  fCertificateSent = true;
  return message;
}

TQELBuffer TValidataSigningProvider::Verify(std::vector<TCipherSignature>& signatures, std::string_view source) {
  signatures.clear();
  TValidataVerification verification = fCP->VerifyMem(source, std::nullopt, /*deleteSignature=*/true);
  for (const TValidataSignature& signature : verification.Signatures)
    signatures.push_back(DescribeSignature(signature));
  return std::move(verification.Data);
}

TQELBuffer TValidataFrameEncryptProvider::ClientStep(int stepNumber, std::string_view source) {
  if (!fClientMode) throw EValidataError("Invalid handshake sequence: server step expected, not client");
  if (stepNumber == 0) return OwnCertificate();
  if (stepNumber != 1) {
    throw EValidataError(Format("Invalid handshake sequence: client step #%d is not expected", stepNumber));
  }
  AcceptPeer(source);
  return {};
}

TQELBuffer TValidataFrameEncryptProvider::ServerStep(int stepNumber, std::string_view source) {
  if (fClientMode) throw EValidataError("Invalid handshake sequence: client step expected, not server");
  if (stepNumber != 0) {
    throw EValidataError(Format("Invalid handshake sequence: server step #%d is not expected", stepNumber));
  }
  AcceptPeer(source);
  return OwnCertificate();
}

void TValidataFrameEncryptProvider::GetPeerCert(TConnCertInfo& target) {
  if (fPeerCertificate) DescribeCertificate(*fPeerCertificate, target);
}

TQELBuffer TValidataFrameEncryptProvider::OwnCertificate() const {
  return TQELBuffer(fCP->SessionCertificate().Certificate().CertEncoded.Bytes());
}

void TValidataFrameEncryptProvider::AcceptPeer(std::string_view encoded) {
  // The logon, with its password, is about to be encrypted for this certificate.
  TValidataCertificateRef peer = TValidataCertificate::Parse(*fCP, encoded);
  peer->Verify(TValidataCertificate::Now(), {}, {.Encryption = true});
  fPeerCertificate = std::move(peer);
}

}  // namespace vandrel
