#pragma once

#include "libvandrel/cipher/CipherManager.h"

namespace vandrel {

/// Provides signing and encryption through the Validata library. A connection that signs and leaves the encryption
/// open gets TLS when the server offers it, and otherwise encrypts with the key that signs, if that key can.
class TValidataCipherFactory : public TCipherFactory {
public:
  void Initiate(TCipherRequest& request, TCipherProviders& providers) const override;
  bool HandleError(const std::exception& reason, std::string& errorMsg, std::string& details) const override;
};

}  // namespace vandrel
