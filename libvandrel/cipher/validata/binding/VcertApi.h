#pragma once

#include <string>
#include <string_view>

#include "libvandrel/cipher/validata/binding/VcertRecords.h"
#include "libvandrel/util/SharedLibrary.h"

namespace vandrel::vcert {

/// A function of the library and the name under which its failures are reported.
template <class TFunction>
struct TEntryPoint {
  TEntryPoint(const TSharedLibrary& library, const std::string& name) : Name("VCERT_" + name) {
    library.Resolve(Function, Name.c_str());
  }

  std::string Name;
  TFunction* Function = nullptr;  ///< Null when the library may lack it, and does.
};

/// The entry points that come in two forms. TData is `TMemBlk*` for those on memory and `TText` for those on files.
template <class TData>
struct TCmsEntryPoints {
  template <class... TArgs>
  struct TCall : TEntryPoint<TStatus(TContext, TArgs...)> {
    TCall(const TSharedLibrary& library, const std::string& name)
        : TEntryPoint<TStatus(TContext, TArgs...)>(library, name + (std::is_same_v<TData, TText> ? "File" : "Mem")) {}
  };

  explicit TCmsEntryPoints(const TSharedLibrary& library)
      : Hash(library, "BlkHash"),
        AttSign(library, "CmsBlkAttSign"),
        DetSign(library, "CmsBlkDetSign"),
        AttVerify(library, "CmsBlkAttVerify"),
        DetVerify(library, "CmsBlkDetVerify"),
        Encrypt(library, "CmsBlkEncrypt"),
        Decrypt(library, "CmsBlkDecrypt"),
        MsgInf(library, "CmsBlkMsgInf") {}

  TCall<TText, TData, TMemBlk*> Hash;
  TCall<TSignParams*, TData, TData> AttSign;
  TCall<TSignParams*, TData, TData, TData> DetSign;
  TCall<TVerifyParams*, TData, TData, TVerifyResult*> AttVerify;
  TCall<TVerifyParams*, TData, TData, TData, TVerifyResult*> DetVerify;
  TCall<TEncryptParams*, TData, TData> Encrypt;
  TCall<TDecryptParams*, TData, TData, TDecryptResult*> Decrypt;
  TCall<TData, TCmsMsgInf*, uint32_t> MsgInf;
};

/// The Validata library of version 6, loaded for as long as this object lives.
class TVCERTApi {
  TSharedLibrary fLibrary;

  template <class TResult, class... TArgs>
  using TCall = TEntryPoint<TResult(TContext, TArgs...)>;

public:
  /// The name is relative to the library's installation folder. Throws when the library or one of its entry points is
  /// missing; that of a crypto server need not have those that work with the local user.
  TVCERTApi(bool cryptoServer, std::string_view dllName);

  std::string VCERT_GetErrorText(TStatus error) const;

  const TEntryPoint<TStatus(TCryptProv, void*, TContext*)> InitializeEx{fLibrary, "InitializeEx"};
  const TCall<TStatus> Uninitialize{fLibrary, "Uninitialize"};
  const TCall<TContext> DuplicateContext{fLibrary, "DuplicateContext"};
  const TCall<TStatus, TMemBlk*> SetAuthData{fLibrary, "SetAuthData"};
  const TCall<TStatus, const TCertId*, TcrsrvFunction, TMemBlk*> Authorize{fLibrary, "Authorize"};
  const TCall<TStatus, TMemBlk*, TMemBlk*, int32_t*, TMemBlk*> GetErrorLineEx{fLibrary, "GetErrorLineEx"};
  const TCall<TStatus, uint32_t, TMemBlk*> GenRandom{fLibrary, "GenRandom"};
  const TCall<TStatus> UpdateCRLs{fLibrary, "UpdateCRLs"};

  const TCall<TStatus, TFindParams*, TFindResult*> FindCert{fLibrary, "FindCert"};
  const TCall<TStatus, TMemBlk*, uint32_t, TCertificate*> ParseCert{fLibrary, "ParseCert"};
  const TCall<TStatus, TImportParams*, TMemBlk*> ImportMem{fLibrary, "ImportMem"};
  const TCall<TStatus, TMemBlk*> ShowCertificate{fLibrary, "ShowCertificate"};
  const TCall<TStatus, TVerifyParams*, TMemBlk*, TCertificate*> VerifyCert{fLibrary, "VerifyCert"};
  const TCall<TStatus, TVerifyPolicyParams*, TMemBlk*> VerifyCertificatePolicy{fLibrary, "VerifyCertificatePolicy"};

  const TCmsEntryPoints<TMemBlk*> OnMemory{fLibrary};
  const TCmsEntryPoints<TText> OnFiles{fLibrary};

  const TCall<void, void*> FreeMem{fLibrary, "FreeMem"};
  const TCall<void, TCertificate*> FreeCert{fLibrary, "FreeCert"};
  const TCall<void, TDecryptResult*> FreeDecryptResult{fLibrary, "FreeDecryptResult"};
  const TCall<void, TVerifyResult*> FreeVerifyResult{fLibrary, "FreeVerifyResult"};
  const TCall<TStatus, TCmsMsgInf*> CmsFreeMsgInf{fLibrary, "CmsFreeMsgInf"};

private:
  const TEntryPoint<TText(TStatus, char*, uint64_t)> GetErrorText{fLibrary, "GetErrorText"};
};

}  // namespace vandrel::vcert
