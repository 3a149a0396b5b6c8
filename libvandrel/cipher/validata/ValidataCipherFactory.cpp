#include "libvandrel/cipher/validata/ValidataCipherFactory.h"

#include "libvandrel/cipher/validata/ValidataError.h"
#include "libvandrel/cipher/validata/ValidataParams.h"
#include "libvandrel/cipher/validata/ValidataProviders.h"
#include "libvandrel/common/Format.h"

namespace vandrel {
namespace {

TValidataCryptoProvider::TOwner OpenKeyStore(const TValidataParams& settings, TValidataCapabilities capabilities,
                                             const TCipherRequest& request) {
  const auto trace = [&request](std::string_view format, const auto&... args) {
    if (request.Logger && request.LogLevel >= 2) request.Logger(Format(format, args...));
  };
  const TValidataOpenOptions options{
      .Capabilities = capabilities, .InitFlags = settings.InitFlags, .OnLog = request.Logger};
  TValidataCryptoProvider::TOwner keyStore;
  if (settings.BasePath.empty()) {
    trace("\t--> Loading validata: profile='%s', flags=0x%x", settings.ProfileName, settings.InitFlags);
    keyStore = TValidataCryptoProvider::CreateLocal(settings.ProfileName, options);
  } else {
    const TPkiType pkiType = GetPkiType(settings.PkiType);
    trace("\t--> Loading validata(%s): basepath='%s', ldappath='%s', flags=0x%x",
          pkiType == TPkiType::pkiValidata ? "zpki1.dll/xpki1.dll" : "rpki1.dll", settings.BasePath, settings.LdapPath,
          settings.InitFlags);
    keyStore = TValidataCryptoProvider::CreateLocalEx(pkiType, settings.BasePath, settings.LdapPath, options);
  }
  trace("\t<-- validata loaded");
  return keyStore;
}

std::unique_ptr<IEncryptProvider> CreateEncryptor(const TValidataParams& settings, const TCipherRequest& request) {
  return std::make_unique<TValidataFrameEncryptProvider>(OpenKeyStore(settings, {.Encryption = true}, request));
}

bool LeavesEncryptionOpen(const TParamList& params) {
  return !params.HasParam("Encrypt") || SameText(params.GetStrParam("Encrypt"), "Any");
}

}  // namespace

void TValidataCipherFactory::Initiate(TCipherRequest& request, TCipherProviders& providers) const {
  const auto signing = providers.Signing ? TValidataParams() : TValidataParams::ForSigning(request.Params);
  bool signerEncrypts = false;
  if (signing.Enabled()) {
    auto keyStore = OpenKeyStore(signing, {.Signing = true}, request);
    signerEncrypts = keyStore->Capabilities().Signing && keyStore->Capabilities().Encryption;
    providers.Signing = std::make_unique<TValidataSigningProvider>(std::move(keyStore));
  }
  if (providers.Encrypt) return;

  if (const auto encryption = TValidataParams::ForEncryption(request.Params); encryption.Enabled()) {
    providers.Encrypt = CreateEncryptor(encryption, request);
  } else if (signing.Enabled() && LeavesEncryptionOpen(request.Params)) {
    if (request.ServerSupports("OpenSSL")) {
      request.Params.AddParam("Encrypt", "Any");
    } else if (signerEncrypts) {
      providers.Encrypt = CreateEncryptor(signing, request);
    }
  }
}

bool TValidataCipherFactory::HandleError(const std::exception& reason, std::string& errorMsg,
                                         std::string& details) const {
  const auto* error = dynamic_cast<const EValidataError*>(&reason);
  if (!error) return false;
  errorMsg = Format("%s [%s: 0x%x]", error->what(), error->SourceName(), error->ErrorCode());
  details = error->StackTrace("; ");
  if (!details.empty()) details.insert(0, " ");
  return true;
}

}  // namespace vandrel
