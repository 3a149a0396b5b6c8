#include "libvandrel/cipher/openssl/OpenSslProvider.h"

#include <stdexcept>
#include <utility>

#include "libvandrel/cipher/openssl/SslCertificates.h"
#include "libvandrel/common/Format.h"

namespace vandrel {

TOpenSslSessionEncryptProvider::TOpenSslSessionEncryptProvider(TSslOptions options) : fOptions(std::move(options)) {}

std::string TOpenSslSessionEncryptProvider::Algorithm() const {
  return fSSL ? fSSL->Algorithm() : "TLSv1.2";
}

std::string TOpenSslSessionEncryptProvider::Subject() const {
  X509* certificate = fSSL ? fSSL->GetSelfCert() : nullptr;
  return certificate ? DescribeCertificate(*fSSL, certificate).Owner.Subject : std::string();
}

void TOpenSslSessionEncryptProvider::GetSelfCert(TConnCertInfo& target) {
  if (fSSL && !target.Initialized) target = DescribeCertificate(*fSSL, fSSL->GetSelfCert());
}

void TOpenSslSessionEncryptProvider::GetPeerCert(TConnCertInfo& target) {
  if (fSSL && !target.Initialized) target = DescribeCertificate(*fSSL, fSSL->GetPeerCert().get());
}

void TOpenSslSessionEncryptProvider::DropConnection() {
  fSSL.reset();
}

void TOpenSslSessionEncryptProvider::CreateConnection(bool clientMode) {
  fClientMode = clientMode;
  fSSL.emplace(clientMode, fOptions);
}

TQELBuffer TOpenSslSessionEncryptProvider::ClientStep(int stepNumber, std::string_view source) {
  if (!fClientMode) throw std::logic_error("Invalid handshake sequence: server step expected, not client");
  return Step("client", stepNumber, ClientStepCount(), source);
}

TQELBuffer TOpenSslSessionEncryptProvider::ServerStep(int stepNumber, std::string_view source) {
  if (fClientMode) throw std::logic_error("Invalid handshake sequence: client step expected, not server");
  return Step("server", stepNumber, ServerStepCount(), source);
}

TQELBuffer TOpenSslSessionEncryptProvider::Step(std::string_view role, int stepNumber, int stepCount,
                                                std::string_view source) {
  if (stepNumber < 0 || stepNumber >= stepCount) {
    throw std::logic_error(Format("Invalid handshake sequence: %s step #%d is not expected", role, stepNumber));
  }
  TQELBuffer answer = Session().Handshake(source);
  if (stepNumber == stepCount - 1 && !ConnectionEstablished()) {
    throw EIdOpenSSLAPISSLError("The TLS handshake has not finished");
  }
  return answer;
}

bool TOpenSslSessionEncryptProvider::ConnectionEstablished() const {
  return fSSL && fSSL->ShookHands();
}

void TOpenSslSessionEncryptProvider::Encrypt(std::string_view source, TQELBuffer& target) {
  Session().Send(source, target);
}

void TOpenSslSessionEncryptProvider::Decrypt(std::string_view source, TQELBuffer& target) {
  if (!source.empty()) Session().Feed(source, target);
}

TSslSession& TOpenSslSessionEncryptProvider::Session() {
  if (!fSSL) throw std::logic_error("SSL session not started");
  return *fSSL;
}

}  // namespace vandrel
