#include "libvandrel/cipher/validata/store/CmsOperations.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <unistd.h>

#include "libvandrel/cipher/validata/store/Failures.h"

namespace vandrel {
namespace {

using namespace vcert;

constexpr uint32_t VerifyFlags = 0x808;
constexpr uint32_t MaxListedReceivers = 1000;

/// A new file that only its owner can read, deleted with this object.
class TTemporaryFile {
public:
  explicit TTemporaryFile(const TVcertContext&) : fName(std::filesystem::temp_directory_path() / "vandrelXXXXXX") {
    const int file = mkstemp(fName.data());
    if (file < 0) throw std::system_error(errno, std::generic_category(), fName);
    close(file);
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  ~TTemporaryFile() { unlink(fName.c_str()); }

  TText Get() const { return fName.c_str(); }

private:
  std::string fName;
};

/// Holds a message between two steps.
template <class TData>
using TIntermediate = std::conditional_t<std::is_same_v<TData, TText>, TTemporaryFile, TLibraryBlock>;

template <class TData>
constexpr TData NotGiven = nullptr;
template <>
constexpr TText NotGiven<TText> = "";

bool IsGiven(const TMemBlk* block) {
  return block != nullptr;
}

bool IsGiven(TText fileName) {
  return *fileName != '\0';
}

void Release(const TVcertContext& context, TDecryptResult& result) {
  if (result.Sender.Fields != 0) context.Call(context.Api().FreeDecryptResult, &result);
}

void Release(const TVcertContext& context, TVerifyResult& result) {
  if (result.Signs) context.Call(context.Api().FreeVerifyResult, &result);
}

void Release(const TVcertContext& context, TCmsMsgInf& info) {
  context.Call(context.Api().CmsFreeMsgInf, &info);
}

/// Releases what is left of a record that the library has filled, however the scope ends.
template <class TRecord>
struct TReleaser {
  const TVcertContext& Context;
  TRecord& Record;

  ~TReleaser() { Release(Context, Record); }
};
template <class TRecord>
TReleaser(const TVcertContext&, TRecord&) -> TReleaser<TRecord>;

TValidataCertificateRef TakeCertificate(TValidataCryptoProvider& provider, TCertificate& record) {
  return std::make_shared<TValidataCertificate>(provider, TakeCertRecord(provider.Context(), record));
}

void HandleDecryptResult(TValidataCryptoProvider& provider, TDecryptResult& result, TValidataCertificateRef* sender) {
  if (sender) *sender = result.Sender.Fields != 0 ? TakeCertificate(provider, result.Sender) : nullptr;
}

/// Takes the signatures out of the result. Any failure but a bad signature raises under the given name.
TValidataVerification HandleVerify(TValidataCryptoProvider& provider, TStatus status, TVerifyResult& result,
                                   std::string_view source) {
  const TVcertContext& context = provider.Context();
  if (status != StatusBadSignature) context.Check(status, source);
  const TReleaser releaser{context, result};
  TValidataVerification verification{.Valid = status == StatusOk};
  for (TSignStatus& sign : std::span(result.Signs, result.SignNum)) {
    verification.Signatures.push_back({.Certificate = sign.Cert ? TakeCertificate(provider, *sign.Cert) : nullptr,
                                       .Status = sign.Status,
                                       .StatusStr = context.Api().VCERT_GetErrorText(sign.Status),
                                       .Time = std::chrono::sys_seconds(std::chrono::seconds(sign.Time))});
    context.FreeMem(std::exchange(sign.Cert, nullptr));
  }
  context.FreeMem(std::exchange(result, {}).Signs);
  return verification;
}

std::vector<TCertificate> PrepareEncrypt(TValidataCryptoProviderV6::TReceivers receivers) {
  constexpr std::string_view Source = "TValidataCryptoProvider.PrepareEncrypt";
  if (receivers.empty()) rsNoReceivers.Raise(Source);
  std::vector<TCertificate> records;
  for (const TValidataCertificateRef& receiver : receivers) {
    if (!receiver) rsNoReceiver.Raise(Source);
    records.push_back(receiver->Certificate());
  }
  return records;
}

void FindReceiver(TValidataCryptoProvider& provider, const TCmsCertID& id, TValidataCertificates& receivers) {
  const auto text = [](TText value) { return std::string(TextOf(value)); };
  if (id._type == CMS_ID_ISSUER_AND_SERIAL) {
    provider.FindAllCertificates(receivers,
                                 {{FIELD_ISSUER, text(id.ias.Issuer)}, {FIELD_SERIAL, text(id.ias.SerialNumber)}});
  } else if (id._type == CMS_ID_KEYID) {
    provider.FindAllCertificates(receivers, {{FIELD_KEYID, text(id.SubjKeyId)}});
  }
}

}  // namespace

template <class TData>
void TCmsOperations<TData>::DoSign(TData data, TData output, bool detached, TData addTo, bool addCertificate) const {
  TSignParams params{addCertificate ? FLAG_SIGN_ADDCERT : 0, fCP.GetSessionCertId()};
  if (detached) {
    fContext.Run(fEntries.DetSign, &params, data, addTo, output);
  } else {
    fContext.Run(fEntries.AttSign, &params, data, output);
  }
}

template <class TData>
void TCmsOperations<TData>::DoEncrypt(TData data, TData output, TReceivers receivers) const {
  std::vector<TCertificate> records = PrepareEncrypt(receivers);
  TEncryptParams params{0, fCP.GetSessionCertId(), static_cast<uint32_t>(records.size()), records.data()};
  fContext.Run(fEntries.Encrypt, &params, data, output);
}

template <class TData>
void TCmsOperations<TData>::DoSignAndEncrypt(TData data, TData output, TReceivers receivers) const {
  TIntermediate<TData> message(fContext);
  DoSign(data, message.Get(), /*detached=*/false, NotGiven<TData>, /*addCertificate=*/false);
  DoEncrypt(message.Get(), output, receivers);
}

template <class TData>
TStatus TCmsOperations<TData>::CallDecrypt(TData message, TData output, TDecryptResult& result) const {
  TDecryptParams params{0, fCP.GetSessionCertId(), AllCertFields};
  return fContext.Call(fEntries.Decrypt, &params, message, output, &result);
}

template <class TData>
void TCmsOperations<TData>::DoDecrypt(TData message, TData output, TValidataCertificateRef* sender) const {
  TDecryptResult result{};
  fContext.Check(CallDecrypt(message, output, result), fEntries.Decrypt.Name);
  const TReleaser releaser{fContext, result};
  HandleDecryptResult(fCP, result, sender);
}

template <class TData>
TStatus TCmsOperations<TData>::CallVerify(TData data, TData message, TData output, bool deleteSignature,
                                          TVerifyResult& result) const {
  TVerifyParams params{.Flag = VerifyFlags | (IsGiven(output) ? FLAG_VERIFY_DELSIGN : 0),
                       .MyCert = fCP.GetSessionCertId(),
                       .KeyUsage = SetOf(KEYUSAGE_DIGITAL_SIGNATURE),
                       .nSignToDelete = deleteSignature ? -1 : 0,
                       .Info = AllCertFields};
  if (IsGiven(data)) return fContext.Call(fEntries.DetVerify, &params, data, message, output, &result);
  return fContext.Call(fEntries.AttVerify, &params, message, output, &result);
}

template <class TData>
const std::string& TCmsOperations<TData>::VerifyName(TData data) const {
  return IsGiven(data) ? fEntries.DetVerify.Name : fEntries.AttVerify.Name;
}

template <class TData>
TValidataVerification TCmsOperations<TData>::DoVerify(TData data, TData message, TData output,
                                                      bool deleteSignature) const {
  TVerifyResult result{};
  return HandleVerify(fCP, CallVerify(data, message, output, deleteSignature, result), result, VerifyName(data));
}

template <class TData>
TValidataVerification TCmsOperations<TData>::DoDecryptAndVerify(TData message, TData output,
                                                                TValidataCertificateRef* sender) const {
  TIntermediate<TData> opened(fContext);
  TDecryptResult decrypted{};
  TVerifyResult verified{};
  TStatus status = CallDecrypt(message, opened.Get(), decrypted);
  const TReleaser releaser{fContext, decrypted};
  if (status == StatusOk)
    status = CallVerify(NotGiven<TData>, opened.Get(), output, /*deleteSignature=*/true, verified);

  const char* form = std::is_same_v<TData, TText> ? "File" : "Mem";
  auto verification = HandleVerify(fCP, status, verified, Format("TValidataCryptoProvider.DecryptAndVerify%s", form));
  HandleDecryptResult(fCP, decrypted, sender);
  return verification;
}

template <class TData>
TValidataVerification TCmsOperations<TData>::DoVerifyAndSign(TData data, TData message, TData output) const {
  TValidataVerification verification = DoVerify(data, message, NotGiven<TData>, /*deleteSignature=*/false);
  if (!verification.Valid) fContext.Check(StatusBadSignature, VerifyName(data));
  const bool detached = IsGiven(data);
  DoSign(detached ? data : message, output, detached, message, /*addCertificate=*/false);
  return verification;
}

template <class TData>
bool TCmsOperations<TData>::Describe(TData message, TCmsMsgInf& info) const {
  const TStatus status = fContext.Call(fEntries.MsgInf, message, &info, 0u);
  if (status != StatusNotCms) fContext.Check(status, fEntries.MsgInf.Name);
  return status == StatusOk;
}

template <class TData>
bool TCmsOperations<TData>::IsSigned(TData message) const {
  TCmsMsgInf info{};
  if (!Describe(message, info)) return false;
  const TReleaser releaser{fContext, info};
  return info._type == CMS_SIGNED;
}

template <class TData>
bool TCmsOperations<TData>::IsEncrypted(TData message, TValidataCertificates* receivers) const {
  TCmsMsgInf info{};
  if (!Describe(message, info)) return false;
  const TReleaser releaser{fContext, info};
  if (info._type != CMS_ENVELOPED) return false;
  const uint32_t count = receivers ? std::min(info.Enveloped.RecipientNum, MaxListedReceivers) : 0;
  for (const TCmsRecInf& recipient : std::span(info.Enveloped.Recipients, count)) {
    FindReceiver(fCP, recipient.RecipientId, *receivers);
  }
  return true;
}

template <class TData>
std::string TCmsOperations<TData>::Hash(TData data) const {
  TLibraryBlock hash(fContext);
  fContext.Run(fEntries.Hash, "", data, hash.Get());
  return hash.Bytes();
}

template class TCmsOperations<TMemBlk*>;
template class TCmsOperations<TText>;

}  // namespace vandrel
