#include "libvandrel/cipher/openssl/SslCertificates.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Format.h"
#include "libvandrel/common/PreciseTime.h"
#include "libvandrel/common/Win1251.h"

namespace vandrel {
namespace {

using std::chrono::sys_seconds;

constexpr std::string_view AnonymousPlace = "C=RU, ST=RU, L=Ulmar";
constexpr const char* AnonymousName = "OpenSSL Client";
constexpr const char* AnonymousIssuer = "Tavro";

std::string EntryText(const TOpenSslApi& api, const X509_NAME_ENTRY* entry) {
  unsigned char* text = nullptr;
  const int size = api.ASN1_STRING_to_UTF8(&text, api.X509_NAME_ENTRY_get_data(entry));
  return size < 0 ? std::string() : FromUtf8(api.TakeText(text, size));
}

TConnCertPersonInfo DescribeName(const TOpenSslApi& api, const X509_NAME* name) {
  TConnCertPersonInfo person;
  std::vector<std::string> entries;
  for (int i = 0; i < api.X509_NAME_entry_count(name); ++i) {
    const X509_NAME_ENTRY* entry = api.X509_NAME_get_entry(name, i);
    const int kind = api.OBJ_obj2nid(api.X509_NAME_ENTRY_get_object(entry));
    const std::string value = EntryText(api, entry);
    entries.push_back(Format("%s=%s", api.OBJ_nid2sn(kind), value));
    if (kind == NID_organizationName && person.OrganizationName.empty()) person.OrganizationName = value;
    if (kind == NID_commonName && person.SurName.empty()) person.SurName = value;
  }
  person.Subject = Join(entries, ", ");
  return person;
}

std::string SerialNumber(const TOpenSslApi& api, const X509* certificate) {
  const std::unique_ptr<BIGNUM, void (*)(BIGNUM*)> number(
      api.ASN1_INTEGER_to_BN(api.X509_get0_serialNumber(certificate), nullptr), api.BN_free);
  char* digits = number ? api.BN_bn2hex(number.get()) : nullptr;
  return digits ? api.TakeText(digits, std::strlen(digits)) : std::string();
}

sys_seconds ToSeconds(const TOpenSslApi& api, const ASN1_TIME* time) {
  tm fields{};
  return api.ASN1_TIME_to_tm(time, &fields) ? sys_seconds(std::chrono::seconds(timegm(&fields))) : sys_seconds();
}

TQELBuffer Encode(const TOpenSslApi& api, const X509* certificate) {
  unsigned char* der = nullptr;
  const int size = api.i2d_X509(certificate, &der);
  return size < 0 ? TQELBuffer() : api.TakeText(der, size);
}

TConnCertInfo FromCertificate(const TSslSession& session, const X509* certificate) {
  const TOpenSslApi& api = session.Api();
  TConnCertInfo info;
  info.Owner = DescribeName(api, api.X509_get_subject_name(certificate));
  info.Owner.Description =
      Format("%sULMARBridge Server (%s: %s)", info.Owner.OrganizationName.starts_with("TEST") ? "TEST " : "",
             session.Algorithm(), session.CipherName());
  info.Issuer = DescribeName(api, api.X509_get_issuer_name(certificate));
  info.CertID = Format("serial: \"%s\"", SerialNumber(api, certificate));
  info.ValidFrom = ToSeconds(api, api.X509_get0_notBefore(certificate));
  info.ValidTo = ToSeconds(api, api.X509_get0_notAfter(certificate));
  const TPreciseTime now = PreciseGetTime();
  info.CertExpired = now < info.ValidFrom || now > info.ValidTo;
  info.CertEncoded = Encode(api, certificate);
  return info;
}

TConnCertInfo Anonymous(const TSslSession& session) {
  TConnCertInfo info;
  info.Owner = {.Subject = Format("%s, CN=%s", AnonymousPlace, AnonymousName),
                .SurName = AnonymousName,
                .Description =
                    Format("Anonymous OpenSSL client certificate (%s: %s)", session.Algorithm(), session.CipherName())};
  info.Issuer = {.Subject = Format("%s, O=%s", AnonymousPlace, AnonymousIssuer),
                 .OrganizationName = AnonymousIssuer,
                 .Description = "Self signed OpenSSL issuer certificate"};
  info.CertID = "serial:<none>";
  const TSystemTime today = PreciseTimeToSystemTime(PreciseGetTime());
  const auto month = std::chrono::year(today.wYear) / today.wMonth;
  info.ValidFrom = std::chrono::sys_days(month / 1);
  info.ValidTo = std::chrono::sys_days((month + std::chrono::years(1)) / 1);
  return info;
}

}  // namespace

TConnCertInfo DescribeCertificate(const TSslSession& session, X509* certificate) {
  TConnCertInfo info = certificate ? FromCertificate(session, certificate) : Anonymous(session);
  info.Initialized = true;
  info.Algorithm = session.Algorithm();
  info.PrivateValidFrom = info.ValidFrom;
  info.PrivateValidTo = info.ValidTo;
  info.CertType = QEL_CERT_OPENSSL;
  return info;
}

}  // namespace vandrel
