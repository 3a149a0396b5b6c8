#include "libvandrel/cipher/openssl/OpenSslApi.h"

#include <vector>

#include "libvandrel/cipher/openssl/RecordBio.h"
#include "libvandrel/common/ExtUtils.h"

namespace vandrel {

std::shared_ptr<const TOpenSslApi> TOpenSslApi::LoadOpenSSLLibrary() {
  // An exception leaves the variable uninitialised, so the next connection tries again.
  static const std::shared_ptr<const TOpenSslApi> loaded = [] {
    for (const char* fileName : {"libssl.so.3", "libssl.so.1.1"}) {
      if (auto api = std::make_shared<TOpenSslApi>(fileName); api->fComplete) return api;
    }
    throw EIdOpenSSLLoadError("Failed to load OpenSSL");
  }();
  return loaded;
}

TOpenSslApi::TOpenSslApi(const char* fileName) : fLibrary(fileName) {
#define VANDREL_RESOLVE(name) fComplete &= fLibrary.Resolve(name, #name);
  VANDREL_OPENSSL_FUNCTIONS(VANDREL_RESOLVE)
#undef VANDREL_RESOLVE
  fComplete &= fLibrary.Resolve(GetPeerCertificate, "SSL_get1_peer_certificate") ||
               fLibrary.Resolve(GetPeerCertificate, "SSL_get_peer_certificate");
  if (fComplete) fRecordMethod = TRecordBio::NewMethod(*this);
}

TOpenSslApi::~TOpenSslApi() {
  if (fRecordMethod) BIO_meth_free(fRecordMethod);
}

std::string TOpenSslApi::TakeErrors() const {
  std::vector<std::string> errors;
  while (const unsigned long code = ERR_get_error()) {
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    errors.emplace_back(text);
  }
  return Join(errors, "; ");
}

std::string TOpenSslApi::TakeText(void* text, size_t size) const {
  const auto release = [this](void* memory) { CRYPTO_free(memory, "", 0); };
  const std::unique_ptr<void, decltype(release)> owner(text, release);
  return {static_cast<const char*>(text), size};
}

}  // namespace vandrel
