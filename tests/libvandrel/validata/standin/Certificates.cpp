#include <algorithm>
#include <span>

#include "tests/libvandrel/validata/standin/Context.h"

namespace standin {
namespace {

/// An alias is a part of the subject.
bool Fits(const Certificate& certificate, const TFindParams& params) {
  const TCertificate& pattern = params.CertTemplate;
  const auto agrees = [&](TCertField field, TText wanted, const std::string& value) {
    return !pattern.Has(field) || value == wanted;
  };
  const bool byAlias = params.MyCert && params.MyCert->ChoiceType == ID_ALIAS;
  return (!byAlias || certificate.subject.find(params.MyCert->alias) != std::string::npos) &&
         agrees(FIELD_SUBJECT, pattern.Subject, certificate.subject) &&
         agrees(FIELD_SERIAL, pattern.SerialNumber, certificate.serial) &&
         agrees(FIELD_ISSUER, pattern.Issuer, certificate.issuer) &&
         agrees(FIELD_KEYID, pattern.KeyId, certificate.keyId) &&
         agrees(FIELD_ALGORITHM, pattern.Algorithm, certificate.algorithm);
}

Certificate Trusted(const TMemBlk* encoded) {
  Certificate certificate = Certificate::Decode(encoded->Bytes());
  if (certificate.issuer != kAuthority) throw Failure{kUntrusted, certificate.issuer};
  return certificate;
}

}  // namespace

TCertificate NewRecord(const Certificate& certificate) {
  const auto& usages = certificate.usages;
  const TCertificate record{.Fields = AllCertFields,
                            .Issuer = NewText(certificate.issuer),
                            .SerialNumber = NewText(certificate.serial),
                            .Subject = NewText(certificate.subject),
                            .Algorithm = NewText(certificate.algorithm),
                            .NotBefore = certificate.notBefore,
                            .NotAfter = certificate.notAfter,
                            .KeyUsage = certificate.keyUsage,
                            .NotAfterPrivate = certificate.notAfterPrivate,
                            .SubjectAltName = {.OrganizationName = "Test firm"},
                            .KeyId = certificate.keyId.empty() ? nullptr : NewText(certificate.keyId),
                            .ExtKeyUsageNum = static_cast<uint32_t>(usages.size()),
                            .ExtKeyUsage = NewArray<TExtKeyUsage>(usages.size()),
                            .CertEncoded = NewBlock(certificate.Encode()),
                            .CertHash = NewBlock(Digest(certificate.Encode()))};
  for (size_t i = 0; i < usages.size(); ++i) record.ExtKeyUsage[i].OID = NewText(usages[i]);
  return record;
}

EXPORT void VCERT_FreeCert(Context*, TCertificate* record) {
  for (const TExtKeyUsage& usage : std::span(record->ExtKeyUsage, record->ExtKeyUsageNum)) Free(usage.OID);
  for (const TText text : {record->Issuer, record->SerialNumber, record->Subject, record->Algorithm, record->KeyId}) {
    Free(text);
  }
  Free(record->ExtKeyUsage);
  Free(record->CertEncoded.buf);
  Free(record->CertHash.buf);
}

EXPORT TStatus VCERT_FindCert(Context* context, TFindParams* params, TFindResult* result) {
  Certificates found = params->Flag & FLAG_FIND_MY ? context->own : context->All();
  std::erase_if(found, [params](const Certificate& certificate) { return !Fits(certificate, *params); });
  if (found.empty()) return StatusNotFound;
  *result = {static_cast<uint32_t>(found.size()), NewArray<TCertificate>(found.size())};
  std::ranges::transform(found, result->Certs, NewRecord);
  return StatusOk;
}

EXPORT TStatus VCERT_ParseCert(Context* context, TMemBlk* encoded, uint32_t, TCertificate* record) {
  return Guarded(context, [&] { *record = NewRecord(Certificate::Decode(encoded->Bytes())); });
}

EXPORT TStatus VCERT_ImportMem(Context* context, TImportParams*, TMemBlk* encoded) {
  return Guarded(context, [&] { context->others.push_back(Certificate::Decode(encoded->Bytes())); });
}

EXPORT TStatus VCERT_ShowCertificate(Context*, TMemBlk*) {
  return StatusCancelled;
}

EXPORT TStatus VCERT_VerifyCert(Context* context, TVerifyParams*, TMemBlk* encoded, TCertificate* record) {
  return Guarded(context, [&] { *record = NewRecord(Trusted(encoded)); });
}

EXPORT TStatus VCERT_VerifyCertificatePolicy(Context* context, TVerifyPolicyParams* params, TMemBlk* encoded) {
  return Guarded(context, [&] {
    const Certificate certificate = Trusted(encoded);
    if (params->size != 56) throw Failure{StatusGeneric};
    if (params->check_time > certificate.notAfter) throw Failure{kUntrusted, "expired"};
    if (params->keyusage & ~certificate.keyUsage) throw Failure{StatusBadKeyUsage};
    for (const TExtKeyUsage& usage : std::span(params->extkeyusages, params->eku_num)) {
      if (std::ranges::count(certificate.usages, usage.OID) == 0) throw Failure{StatusBadKeyUsage, usage.OID};
    }
  });
}

}  // namespace standin
