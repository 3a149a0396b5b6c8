#include <span>

#include "tests/libvandrel/validata/standin/Context.h"

namespace standin {
namespace {

constexpr uint32_t kSigningTime = 1'750'000'000;

std::string Read(const TMemBlk* block) {
  return std::string(block->Bytes());
}

std::string Read(TText file) {
  return *file ? ReadFile(file) : "";
}

void Write(TMemBlk* block, std::string_view bytes) {
  *block = NewBlock(bytes);
}

void Write(TText file, std::string_view bytes) {
  WriteFile(file, bytes);
}

template <class Message>
Message Decode(std::string_view bytes) {
  const auto message = Message::Decode(bytes);
  if (!message) throw Failure{StatusNotCms};
  return *message;
}

std::string AddSignature(Context* context, const TSignParams* params, Signed message, std::string_view data) {
  message.signatures.push_back(Signature::Make(context->Own(params->MyCert), data, params->Flag & FLAG_SIGN_ADDCERT));
  return message.Encode();
}

void Verify(Context* context, const Signed& message, std::string_view data, TVerifyResult* result) {
  *result = {0, NewArray<TSignStatus>(message.signatures.size())};
  bool allGood = true;
  for (const Signature& signature : message.signatures) {
    const auto signer = signature.Signer(context->All());
    const bool good = signer && signature.Covers(data, *signer);
    TSignStatus& status = result->Signs[result->SignNum++] = {good ? StatusOk : StatusBadSignature, kSigningTime};
    if (signer) *(status.Cert = NewArray<TCertificate>(1)) = NewRecord(*signer);
    allGood &= good;
  }
  if (!allGood) throw Failure{StatusBadSignature};
}

void AttSign(Context* context, TSignParams* params, auto input, auto output) {
  const Signed message = Signed::Decode(Read(input)).value_or(Signed{Read(input)});
  Write(output, AddSignature(context, params, message, message.data));
}

void DetSign(Context* context, TSignParams* params, auto data, auto addTo, auto output) {
  const Signed message = Read(addTo).empty() ? Signed() : Decode<Signed>(Read(addTo));
  Write(output, AddSignature(context, params, message, Read(data)));
}

void AttVerify(Context* context, TVerifyParams* params, auto input, auto output, TVerifyResult* result) {
  const Signed message = Decode<Signed>(Read(input));
  if ((params->Flag & FLAG_VERIFY_DELSIGN) && params->nSignToDelete == -1) Write(output, message.data);
  Verify(context, message, message.data, result);
}

void DetVerify(Context* context, TVerifyParams*, auto data, auto signature, auto, TVerifyResult* result) {
  Verify(context, Decode<Signed>(Read(signature)), Read(data), result);
}

void Encrypt(Context* context, TEncryptParams* params, auto input, auto output) {
  Envelope envelope{Read(input), context->Own(params->MyCert)};
  for (const TCertificate& receiver : std::span(params->Receivers, params->ReceiverNum)) {
    envelope.receivers.push_back(Certificate::Decode(receiver.CertEncoded.Bytes()));
  }
  Write(output, envelope.Encode());
}

void Decrypt(Context* context, TDecryptParams* params, auto input, auto output, TDecryptResult* result) {
  const Envelope envelope = Decode<Envelope>(Read(input));
  Write(output, envelope.Open(context->Own(params->MyCert)));
  result->Sender = NewRecord(envelope.sender);
}

TCmsCertID NewId(const Certificate& certificate) {
  if (!certificate.keyId.empty()) return {._type = CMS_ID_KEYID, .SubjKeyId = NewText(certificate.keyId)};
  return {._type = CMS_ID_ISSUER_AND_SERIAL, .ias = {NewText(certificate.issuer), NewText(certificate.serial)}};
}

void MsgInf(Context*, auto input, TCmsMsgInf* info, uint32_t) {
  const bool isSigned = Signed::Decode(Read(input)).has_value();
  const Certificates receivers = isSigned ? Certificates() : Decode<Envelope>(Read(input)).receivers;
  *info = {._type = isSigned ? CMS_SIGNED : CMS_ENVELOPED, .Enveloped = {0, NewArray<TCmsRecInf>(receivers.size())}};
  for (const Certificate& receiver : receivers) {
    info->Enveloped.Recipients[info->Enveloped.RecipientNum++].RecipientId = NewId(receiver);
  }
}

void Hash(Context*, TText, auto input, TMemBlk* hash) {
  Write(hash, Digest(Read(input)));
}

}  // namespace

// Exports an operation for the given form of its data.
#define EXPORT_OPERATION(name, parameters, call) \
  EXPORT TStatus name parameters {               \
    return Guarded(c, [&] { call; });            \
  }

// clang-format off
#define EXPORT_FORM(Form, Data)                                                                                 \
  EXPORT_OPERATION(VCERT_CmsBlkAttSign##Form, (Context* c, TSignParams* p, Data in, Data out),                  \
                   AttSign(c, p, in, out))                                                                      \
  EXPORT_OPERATION(VCERT_CmsBlkDetSign##Form, (Context* c, TSignParams* p, Data in, Data sign, Data out),       \
                   DetSign(c, p, in, sign, out))                                                                \
  EXPORT_OPERATION(VCERT_CmsBlkAttVerify##Form, (Context* c, TVerifyParams* p, Data in, Data out,               \
                   TVerifyResult* r), AttVerify(c, p, in, out, r))                                              \
  EXPORT_OPERATION(VCERT_CmsBlkDetVerify##Form, (Context* c, TVerifyParams* p, Data in, Data sign, Data out,    \
                   TVerifyResult* r), DetVerify(c, p, in, sign, out, r))                                        \
  EXPORT_OPERATION(VCERT_CmsBlkEncrypt##Form, (Context* c, TEncryptParams* p, Data in, Data out),               \
                   Encrypt(c, p, in, out))                                                                      \
  EXPORT_OPERATION(VCERT_CmsBlkDecrypt##Form, (Context* c, TDecryptParams* p, Data in, Data out,                \
                   TDecryptResult* r), Decrypt(c, p, in, out, r))                                               \
  EXPORT_OPERATION(VCERT_CmsBlkMsgInf##Form, (Context* c, Data in, TCmsMsgInf* info, uint32_t flags),           \
                   MsgInf(c, in, info, flags))                                                                  \
  EXPORT_OPERATION(VCERT_BlkHash##Form, (Context* c, TText algorithm, Data in, TMemBlk* hash),                  \
                   Hash(c, algorithm, in, hash))
// clang-format on

EXPORT_FORM(Mem, TMemBlk*)
EXPORT_FORM(File, TText)

EXPORT void VCERT_FreeDecryptResult(Context* context, TDecryptResult* result) {
  VCERT_FreeCert(context, &result->Sender);
}

EXPORT void VCERT_FreeVerifyResult(Context* context, TVerifyResult* result) {
  for (const TSignStatus& status : std::span(result->Signs, result->SignNum)) {
    if (status.Cert) VCERT_FreeCert(context, status.Cert);
    Free(status.Cert);
  }
  Free(result->Signs);
}

EXPORT TStatus VCERT_CmsFreeMsgInf(Context*, TCmsMsgInf* info) {
  for (const TCmsRecInf& recipient : std::span(info->Enveloped.Recipients, info->Enveloped.RecipientNum)) {
    const TCmsCertID& id = recipient.RecipientId;
    Free(id._type == CMS_ID_KEYID ? id.SubjKeyId : id.ias.Issuer);
    if (id._type == CMS_ID_ISSUER_AND_SERIAL) Free(id.ias.SerialNumber);
  }
  Free(info->Enveloped.Recipients);
  return StatusOk;
}

}  // namespace standin
