#include "libvandrel/cipher/openssl/OpenSslCipherFactory.h"

#include "libvandrel/cipher/openssl/OpenSslProvider.h"
#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Format.h"
#include "libvandrel/common/Win1251.h"

namespace vandrel {

void TOpenSslCipherFactory::Initiate(TCipherRequest& request, TCipherProviders& providers) const {
  const std::string wish = request.Params.GetStrParam("Encrypt");
  const bool wanted = SameText(wish, "OpenSSL") || (SameText(wish, "Any") && request.ServerSupports("OpenSSL"));
  if (!wanted || providers.Encrypt) return;
  providers.Encrypt = std::make_unique<TOpenSslSessionEncryptProvider>(
      TSslOptions{.TrustAnchors = ToUtf8(request.Params.GetStrParam("OpenSSL.TrustAnchors"))});
}

bool TOpenSslCipherFactory::HandleError(const std::exception& reason, std::string& errorMsg, std::string&) const {
  const auto* error = dynamic_cast<const EIdOpenSSLBaseError*>(&reason);
  if (error) errorMsg = Format("%s [%s]", error->what(), error->ClassName());
  return error != nullptr;
}

}  // namespace vandrel
