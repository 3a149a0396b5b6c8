#include "libvandrel/cipher/validata/store/ValidataCryptoProvider.h"

#include <algorithm>
#include <utility>

#include "libvandrel/cipher/validata/store/Failures.h"

namespace vandrel {
namespace {

using namespace vcert;

// What the flags mean is the library's affair; these names say when they are passed.
constexpr uint32_t FindOthersFlag = 0x200;
constexpr uint32_t FindRemoteFlag = 0x4;
constexpr uint32_t FindUISelectFlag = 0x8;
constexpr uint32_t FindExactFlags = 0x10 | 0x20;
constexpr uint32_t ImportCertificateFlag = 2;

/// The template points into the map.
TCertificate TemplateOf(const std::map<TCertField, std::string>& fields) {
  constexpr std::pair<TCertField, TText TCertificate::*> Members[] = {
      {FIELD_SERIAL, &TCertificate::SerialNumber},   {FIELD_ISSUER, &TCertificate::Issuer},
      {FIELD_SUBJECT, &TCertificate::Subject},       {FIELD_ISSUERUID, &TCertificate::IssuerUID},
      {FIELD_SUBJECTUID, &TCertificate::SubjectUID}, {FIELD_KEYID, &TCertificate::KeyId},
      {FIELD_ALGORITHM, &TCertificate::Algorithm}};
  TCertificate pattern{};
  for (const auto& [field, member] : Members) {
    const auto value = fields.find(field);
    if (value == fields.end() || (field == FIELD_ALGORITHM && value->second.empty())) continue;
    pattern.Fields |= SetOf(field);
    pattern.*member = value->second.c_str();
  }
  return pattern;
}

bool NamesOneCertificate(const TCertificate& pattern) {
  return pattern.Has(FIELD_SERIAL, FIELD_ISSUER) || pattern.Has(FIELD_KEYID) || pattern.Has(FIELD_CERTHASH);
}

std::vector<TCertRecord> Search(const TVcertContext& context, TFindParams& params, bool mustFind) {
  TFindResult result{};
  const TStatus status = context.Call(context.Api().FindCert, &params, &result);
  if (!mustFind && (status == StatusNotFound || status == StatusNoMatch)) return {};
  context.Check(status, context.Api().FindCert.Name);
  std::vector<TCertRecord> records;
  for (TCertificate& record : std::span(result.Certs, result.Num)) records.push_back(TakeCertRecord(context, record));
  context.FreeMem(result.Certs);
  return records;
}

}  // namespace

const TValidataCertificates& TValidataCryptoProvider::SessionCertificates() {
  if (!fSessionCertificates.empty()) return fSessionCertificates;
  const bool byAlias = !fLocation.CrSrvAlias.empty();
  const TCertId alias{.ChoiceType = ID_ALIAS, .alias = fLocation.CrSrvAlias.c_str()};
  TValidataCertificates own;
  DoFind({.Flag = FLAG_FIND_MY, .MyCert = byAlias ? &alias : nullptr}, own, /*raiseNotFoundError=*/true, {});
  if (byAlias && own.size() > 1) rsBadRemoteSession.Raise("VCERT_FindCert(FLAG_FIND_MY)", fLocation.CrSrvAlias);
  return fSessionCertificates = std::move(own);
}

const TValidataCertificate& TValidataCryptoProvider::SessionCertificate() {
  if (!fSessionCertificate) {
    fSessionCertificate = SessionCertificates().front();
    const bool rsa = fSessionCertificate->GetAlgorithm() == "RSA";
    if (!LocalMode()) fPkiType = rsa ? TPkiType::pkiMicrosoft : TPkiType::pkiValidata;
  }
  return *fSessionCertificate;
}

void TValidataCryptoProvider::SetSessionCertificate(const TValidataCertificateRef& certificate) {
  fSessionCertificate.reset();
  if (LocalMode() || !certificate) return;
  if (std::ranges::count(SessionCertificates(), certificate) == 0) {
    rsBadSessCert.Raise("TValidataCryptoProvider.SetSessionCertificate");
  }
  fSessionCertificate = certificate;
}

const TCertId* TValidataCryptoProvider::GetSessionCertId() {
  return LocalMode() ? nullptr : &SessionCertificate().CertId();
}

bool TValidataCryptoProvider::PrivateKeyExpires(int* daysLeft, std::chrono::sys_seconds now) {
  using std::chrono::days;
  const auto end = ToLocalTime(SessionCertificate().GetNotAfterPrivate());
  const auto left = static_cast<int>(round<days>(end - floor<days>(ToLocalTime(now))).count());
  if (daysLeft) *daysLeft = left;
  const auto warningDays = TValidataSettings::GetExpirationWarningDays();
  return warningDays && left <= *warningDays;
}

int TValidataCryptoProvider::FindAllCertificates(TValidataCertificates& found,
                                                 const std::map<TCertField, std::string>& fields,
                                                 TValidataFindOptions options) {
  const auto usage = fields.find(FIELD_EXTKEYUSAGE);
  return FindOthers(TemplateOf(fields), found, options, [&](const TValidataCertificate& certificate) {
    return usage == fields.end() || usage->second.empty() || certificate.ConfirmsExtKeyUsage(usage->second);
  });
}

int TValidataCryptoProvider::FindAllCertificates(TValidataCertificates& found, std::string_view subjectList,
                                                 bool allKeyUsages, std::string_view extKeyUsageList,
                                                 TValidataFindOptions options) {
  const bool mustFind = std::exchange(options.RaiseNotFoundError, false);
  const auto accept = [&](const TValidataCertificate& certificate) {
    return certificate.ConfirmsExtKeyUsages(extKeyUsageList, allKeyUsages);
  };
  int added = 0;
  for (const std::string& subject : AnsiSplit(subjectList, ";")) {
    added += FindOthers({.Fields = SetOf(FIELD_SUBJECT), .Subject = subject.c_str()}, found, options, accept);
  }
  if (added == 0 && mustFind) fContext.Check(StatusNotFound, "TValidataCryptoProvider.FindAllCertificates");
  return added;
}

int TValidataCryptoProvider::FindOthers(const TCertificate& pattern, TValidataCertificates& found,
                                        TValidataFindOptions options, const TAccept& accept) {
  TFindParams params{.Flag = FindOthersFlag, .MyCert = GetSessionCertId(), .CertTemplate = pattern};
  if (options.FindRemote) params.Flag |= FindRemoteFlag;
  if (options.UISelect) params.Flag |= FindUISelectFlag;
  if (options.CheckAlgorithm && !SessionCertificate().GetAlgorithm().empty()) {
    params.CertTemplate.Fields |= SetOf(FIELD_ALGORITHM);
    params.CertTemplate.Algorithm = SessionCertificate().Certificate().Algorithm;
  }
  const TValidataCapabilities needed = Capabilities();
  const bool needsNothing = !needed.Signing && !needed.Encryption;
  return DoFind(params, found, options.RaiseNotFoundError, [&](const TValidataCertificate& certificate) {
    return (needsNothing || certificate.Capabilities().Intersects(needed)) && accept(certificate);
  });
}

int TValidataCryptoProvider::DoFind(TFindParams params, TValidataCertificates& found, bool raiseNotFoundError,
                                    const TAccept& accept) {
  const bool exact = NamesOneCertificate(params.CertTemplate);
  if (exact) params.Flag |= FindExactFlags;
  params.Info = AllCertFields;

  int added = 0;
  for (TCertRecord& record : Search(fContext, params, raiseNotFoundError)) {
    if (!record->Has(FIELD_CERTENCODED)) continue;
    const auto certificate = std::make_shared<TValidataCertificate>(*this, std::move(record));
    if ((!exact && certificate->IsExpired()) || (accept && !accept(*certificate))) continue;
    if (std::ranges::count(found, certificate->GetSerialNumber(), &TValidataCertificate::GetSerialNumber) > 0) continue;
    found.push_back(certificate);
    ++added;
  }
  if (added == 0 && raiseNotFoundError) fContext.Check(StatusNotFound, Api().FindCert.Name);
  return added;
}

void TValidataCryptoProvider::AddCertificate(std::string_view encoded) {
  TImportParams params{ImportCertificateFlag, GetSessionCertId()};
  TMemBlk block = TMemBlk::CreateFrom(encoded);
  fContext.Run(Api().ImportMem, &params, &block);
}

void TValidataCryptoProvider::AddCertificate(const TValidataCertificate& certificate) {
  AddCertificate(certificate.Encoded("TValidataCryptoProvider.AddCertificate"));
}

void TValidataCryptoProvider::UpdateCRLs() {
  fContext.Check(LocalMode() ? fContext.Call(Api().UpdateCRLs) : StatusUnsupported, Api().UpdateCRLs.Name);
}

std::string TValidataCryptoProvider::GenRandom(uint32_t length) {
  TLibraryBlock random(fContext);
  fContext.Run(Api().GenRandom, length, random.Get());
  return random.Bytes();
}

void TValidataCryptoProvider::SetAuthData(std::string_view password) {
  TMemBlk block = TMemBlk::CreateFrom(password);
  fContext.Run(Api().SetAuthData, &block);
}

void TValidataCryptoProvider::Authorize(std::string_view password) {
  constexpr std::pair<TcrsrvFunction, const char*> Functions[] = {
      {CRSRV_FUNC_SIGN, "VCERT_Authorize(CRSRV_FUNC_SIGN)"},
      {CRSRV_FUNC_ENCRYPT, "VCERT_Authorize(CRSRV_FUNC_ENCRYPT)"},
      {CRSRV_FUNC_DECRYPT, "VCERT_Authorize(CRSRV_FUNC_DECRYPT)"}};
  const auto& authorize = Api().Authorize;
  if (!authorize.Function) fContext.Check(StatusUnsupported, authorize.Name);
  TMemBlk block = TMemBlk::CreateFrom(password);
  for (const auto& [function, source] : Functions) {
    fContext.Check(fContext.Call(authorize, GetSessionCertId(), function, &block), source);
  }
}

}  // namespace vandrel
