#include "libvandrel/cipher/validata/store/ValidataCertificate.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

#include "libvandrel/cipher/validata/store/Failures.h"
#include "libvandrel/cipher/validata/store/ValidataCryptoProvider.h"
#include "libvandrel/common/ExtUtils.h"

namespace vandrel {
namespace {

using namespace vcert;
using namespace std::chrono;

constexpr local_days NoExtKeyUsageCheckDate{2020y / July / 1};
constexpr size_t MaxVerifiedUsages = 100;

TCertId IdOf(const TCertificate& record) {
  if (record.Has(FIELD_CERTHASH)) return {.ChoiceType = ID_CERTHASH, .CertHash = record.CertHash};
  if (record.Has(FIELD_KEYID)) return {.ChoiceType = ID_KEYID, .KeyId = record.KeyId};
  if (!record.Has(FIELD_SERIAL, FIELD_ISSUER)) rsCertWOKeyId.Raise("TValidataCertificate.Create");
  return {.ChoiceType = ID_ISSUER_AND_SERIAL, .ias = {record.Issuer, record.SerialNumber}};
}

sys_seconds FromUnix(uint32_t time) {
  return sys_seconds(seconds(time));
}

bool IsGost(std::string_view algorithm) {
  return algorithm == "GOST R 34.10-2001" || algorithm == "GOST R 34.10-2012" ||
         algorithm == "GOST R 34.10-2012 (256 bit)";
}

}  // namespace

TValidataCertificate::TValidataCertificate(TValidataCryptoProvider& provider, TCertRecord record)
    : fCP(provider), fCertificate(std::move(record)), fCertId(IdOf(*fCertificate)) {}

TValidataCertificateRef TValidataCertificate::Parse(TValidataCryptoProvider& provider, std::string_view encoded) {
  TMemBlk block = TMemBlk::CreateFrom(encoded);
  TCertificate record{};
  provider.Context().Run(provider.Api().ParseCert, &block, AllCertFields, &record);
  return std::make_shared<TValidataCertificate>(provider, TakeCertRecord(provider.Context(), record));
}

TValidataCertificateRef TValidataCertificate::LoadFromFile(TValidataCryptoProvider& provider,
                                                           const std::filesystem::path& file) {
  const auto encoded = ReadRegularFile(file);
  if (!encoded) throw std::filesystem::filesystem_error("Cannot open the file", file, {errno, std::generic_category()});
  return Parse(provider, *encoded);
}

TValidataCertificateRef TValidataCertificate::Duplicate() const {
  return Parse(fCP, Encoded("TValidataCertificate.Duplicate"));
}

std::string_view TValidataCertificate::Encoded(std::string_view sourceName) const {
  if (!fCertificate->Has(FIELD_CERTENCODED)) rsCertWOEncoded.Raise(sourceName);
  return fCertificate->CertEncoded.Bytes();
}

std::string TValidataCertificate::CertificateID(std::string_view separator) const {
  if (GetKeyId().empty()) return Format("serial%s\"%s\"", separator, GetSerialNumber());
  return Format("key%s\"%s\"", separator, GetKeyId());
}

sys_seconds TValidataCertificate::GetNotBefore() const {
  return FromUnix(fCertificate->NotBefore);
}

sys_seconds TValidataCertificate::GetNotAfter() const {
  return FromUnix(fCertificate->NotAfter);
}

sys_seconds TValidataCertificate::GetNotBeforePrivate() const {
  return fCertificate->NotBeforePrivate ? FromUnix(fCertificate->NotBeforePrivate) : GetNotBefore();
}

sys_seconds TValidataCertificate::GetNotAfterPrivate() const {
  return fCertificate->NotAfterPrivate ? FromUnix(fCertificate->NotAfterPrivate) : GetNotAfter();
}

bool TValidataCertificate::IsExpired(TTime now) const {
  return now < GetNotBeforePrivate() || now > GetNotAfterPrivate();
}

bool TValidataCertificate::IsRevoked() const {
  TMemBlk encoded = TMemBlk::CreateFrom(Encoded("TValidataCertificate.IsRevoked"));
  TVerifyParams params{.MyCert = fCP.GetSessionCertId(), .Info = SetOf(FIELD_SUBJECT)};
  TCertificate record{};
  if (fCP.Context().Call(fCP.Api().VerifyCert, &params, &encoded, &record) != StatusOk) return true;
  fCP.Context().Call(fCP.Api().FreeCert, &record);
  return false;
}

void TValidataCertificate::Verify(std::optional<TTime> checkTime, std::string_view extKeyUsageList,
                                  TValidataCapabilities capabilities) const {
  constexpr std::string_view Source = "TValidataCertificate.Verify";
  TMemBlk encoded = TMemBlk::CreateFrom(Encoded(Source));
  const std::vector<std::string> oids = AnsiSplit(ShouldCheckExtKeyUsage() ? extKeyUsageList : "", ",;");
  std::vector<TExtKeyUsage> usages;
  for (size_t i = 0; i < std::min(oids.size(), MaxVerifiedUsages); ++i) usages.push_back({oids[i].c_str()});

  TVerifyPolicyParams params{
      .size = sizeof params,
      .mycert = fCP.GetSessionCertId(),
      .check_time = static_cast<uint32_t>(checkTime.value_or(TTime()).time_since_epoch().count()),
      .keyusage = capabilities.Signing ? SetOf(KEYUSAGE_DIGITAL_SIGNATURE) : 0,
      .eku_num = static_cast<uint32_t>(usages.size()),
      .extkeyusages = usages.data()};
  fCP.Context().Run(fCP.Api().VerifyCertificatePolicy, &params, &encoded);
  if (capabilities.Encryption && !Capabilities().Intersects(capabilities))
    fCP.Context().Check(StatusBadKeyUsage, Source);
}

bool TValidataCertificate::Show() const {
  TMemBlk encoded = TMemBlk::CreateFrom(Encoded("TValidataCertificate.Show"));
  const auto& viewer = fCP.Api().ShowCertificate;
  const TStatus status = fCP.LocalMode() ? fCP.Context().Call(viewer, &encoded) : StatusUnsupported;
  if (status == StatusCancelled) return false;
  fCP.Context().Check(status, viewer.Name);
  return true;
}

TValidataCapabilities TValidataCertificate::Capabilities() const {
  const uint32_t usage = fCertificate->KeyUsage;
  const bool signs = usage & SetOf(KEYUSAGE_DIGITAL_SIGNATURE);
  const bool encrypts = usage & SetOf(KEYUSAGE_KEY_ENCIPHERMENT, KEYUSAGE_DATA_ENCIPHERMENT, KEYUSAGE_KEY_AGREEMENT);
  return {signs, encrypts && !(signs && AlgorithmFamily() == TValidataAlgorithmFamily::vafTumar)};
}

TValidataAlgorithmFamily TValidataCertificate::AlgorithmFamily() const {
  using enum TValidataAlgorithmFamily;
  if (fCP.PkiType() != TPkiType::pkiMicrosoft) return vafValidata;
  return GetAlgorithm().starts_with("GOST RK") ? vafTumar : vafRsa;
}

bool TValidataCertificate::MatchesAlgorithm(std::string_view algorithm) const {
  return IsGost(GetAlgorithm()) == IsGost(algorithm);
}

std::vector<std::string> TValidataCertificate::GetExtKeyUsage() const {
  std::vector<std::string> oids;
  for (const TExtKeyUsage& usage : std::span(fCertificate->ExtKeyUsage, fCertificate->ExtKeyUsageNum)) {
    oids.emplace_back(TextOf(usage.OID));
  }
  return oids;
}

std::string TValidataCertificate::OIDs(std::string_view separator) const {
  return TValidataSettings::GetExtKeyUsages(GetExtKeyUsage(), separator);
}

bool TValidataCertificate::ShouldCheckExtKeyUsage() const {
  return ToLocalTime(GetNotBefore()) < NoExtKeyUsageCheckDate;
}

bool TValidataCertificate::ConfirmsExtKeyUsage(std::string_view oid) const {
  return !ShouldCheckExtKeyUsage() || std::ranges::count(GetExtKeyUsage(), oid) > 0;
}

bool TValidataCertificate::ConfirmsExtKeyUsages(std::span<const std::string> oids, bool confirmAll) const {
  const auto confirmed = [this](const std::string& oid) { return ConfirmsExtKeyUsage(oid); };
  return confirmAll || oids.empty() ? std::ranges::all_of(oids, confirmed) : std::ranges::any_of(oids, confirmed);
}

bool TValidataCertificate::ConfirmsExtKeyUsages(std::string_view list, bool confirmAll) const {
  std::vector<std::string> oids = AnsiSplit(list, ",;");
  if (!oids.empty() && oids.back().empty()) oids.pop_back();  // A closing separator starts no further item.
  return ConfirmsExtKeyUsages(oids, confirmAll);
}

std::string_view TValidataCertificate::NameSubstr(std::string_view subject, std::string_view id) {
  const std::string_view rest = subject.substr(std::min(subject.find(id), subject.size()));
  return rest.substr(0, rest.find(',', id.size()));
}

bool TValidataCertificate::Matches(std::string_view subject, std::string_view pattern) {
  const auto agrees = [&](std::string_view id) { return SameText(NameSubstr(subject, id), NameSubstr(pattern, id)); };
  const auto agreesIfGiven = [&](std::string_view id) { return NameSubstr(pattern, id).empty() || agrees(id); };
  return agrees("INN=") && agrees("SNILS=") && agreesIfGiven("CN=") && agreesIfGiven("O=");
}

std::string TValidataCertificate::GetShortSubject(std::string_view subject) {
  std::vector<std::string> parts;
  for (const std::string_view id : {"INN=", "SNILS=", "CN=", "O="}) {
    if (const std::string_view part = NameSubstr(subject, id); !part.empty()) parts.emplace_back(part);
  }
  return Join(parts, ",");
}

std::vector<std::string> AnsiSplit(std::string_view list, std::string_view delimiters) {
  if (list.empty()) return {};
  const std::vector<std::string_view> pieces = Split(list, Format("%s\n", delimiters));
  std::vector<std::string> items(pieces.begin(), pieces.end());
  for (std::string& item : std::span(items).first(items.size() - 1)) {
    if (item.ends_with('\r')) item.pop_back();
  }
  return items;
}

local_seconds ToLocalTime(sys_seconds time) {
  const std::time_t moment = system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&moment, &local);
  return local_seconds(time.time_since_epoch() + seconds(local.tm_gmtoff));
}

}  // namespace vandrel
