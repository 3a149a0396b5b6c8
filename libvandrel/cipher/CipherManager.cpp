#include "libvandrel/cipher/CipherManager.h"

#include <algorithm>
#include <utility>

#include "libvandrel/cipher/openssl/OpenSslCipherFactory.h"
#include "libvandrel/cipher/validata/ValidataCipherFactory.h"
#include "libvandrel/common/ExtUtils.h"

namespace vandrel {

bool TCipherRequest::ServerSupports(std::string_view cipher) const {
  return std::ranges::any_of(ServerCiphers, [cipher](const std::string& name) { return SameText(name, cipher); });
}

TCipherManager TCipherManager::BuiltIn() {
  TCipherManager manager;
  manager.RegisterCipherFactory(std::make_shared<TValidataCipherFactory>());
  // OpenSSL comes last: it takes the encryption that the families before it leave open.
  manager.RegisterCipherFactory(std::make_shared<TOpenSslCipherFactory>());
  return manager;
}

void TCipherManager::RegisterCipherFactory(std::shared_ptr<const TCipherFactory> factory) {
  if (factory) fFactories.push_back(std::move(factory));
}

TCipherProviders TCipherManager::InitiateCipherProviders(TCipherRequest request) const {
  TCipherProviders providers;
  for (const auto& factory : fFactories) {
    factory->Initiate(request, providers);
    if (providers.Signing && providers.Encrypt) break;
  }
  return providers;
}

bool TCipherManager::HandleCipherError(const std::exception& reason, std::string& errorMsg,
                                       std::string& details) const {
  return std::ranges::any_of(fFactories,
                             [&](const auto& factory) { return factory->HandleError(reason, errorMsg, details); });
}

}  // namespace vandrel
