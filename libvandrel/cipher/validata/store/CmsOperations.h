#pragma once

#include "libvandrel/cipher/validata/store/ValidataCryptoProviderV6.h"

namespace vandrel {

/// The CMS calls of the library, written once for both of its forms: TData is `TMemBlk*` for blocks of memory and
/// `TText` for file names. An argument that is not given is a null block or an empty name.
template <class TData>
class TCmsOperations {
public:
  using TReceivers = TValidataCryptoProviderV6::TReceivers;

  TCmsOperations(TValidataCryptoProvider& provider, const vcert::TCmsEntryPoints<TData>& entries)
      : fCP(provider), fContext(provider.Context()), fEntries(entries) {}

  void DoSign(TData data, TData output, bool detached, TData addTo, bool addCertificate) const;
  void DoEncrypt(TData data, TData output, TReceivers receivers) const;
  void DoSignAndEncrypt(TData data, TData output, TReceivers receivers) const;
  void DoDecrypt(TData message, TData output, TValidataCertificateRef* sender) const;

  /// The signature is a detached one when the data is given.
  TValidataVerification DoVerify(TData data, TData message, TData output, bool deleteSignature) const;
  TValidataVerification DoDecryptAndVerify(TData message, TData output, TValidataCertificateRef* sender) const;
  TValidataVerification DoVerifyAndSign(TData data, TData message, TData output) const;

  bool IsSigned(TData message) const;
  bool IsEncrypted(TData message, TValidataCertificates* receivers) const;
  std::string Hash(TData data) const;

private:
  vcert::TStatus CallDecrypt(TData message, TData output, vcert::TDecryptResult& result) const;
  vcert::TStatus CallVerify(TData data, TData message, TData output, bool deleteSignature,
                            vcert::TVerifyResult& result) const;
  const std::string& VerifyName(TData data) const;

  /// False when the data is no CMS message.
  bool Describe(TData message, vcert::TCmsMsgInf& info) const;

  TValidataCryptoProvider& fCP;
  const vcert::TVcertContext& fContext;
  const vcert::TCmsEntryPoints<TData>& fEntries;
};

}  // namespace vandrel
