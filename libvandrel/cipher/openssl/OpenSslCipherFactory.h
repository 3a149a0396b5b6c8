#pragma once

#include "libvandrel/cipher/CipherManager.h"

namespace vandrel {

/// Provides TLS for "Encrypt=OpenSSL", and for "Encrypt=Any" when the server offers it.
class TOpenSslCipherFactory : public TCipherFactory {
public:
  void Initiate(TCipherRequest& request, TCipherProviders& providers) const override;
  bool HandleError(const std::exception& reason, std::string& errorMsg, std::string& details) const override;
};

}  // namespace vandrel
