#include "engine/jobs/ServiceJobs.h"

#include "platform/CodePages.h"

namespace salvent {

TKelmaCertificate TKelmaCertificate::From(const TQELConnCertificate& source) {
  const auto party = [](TQELCertAltName name) {
    return TParty{FromAnsi(name.Subject), FromAnsi(name.OrganizationName), FromAnsi(name.Surname),
                  FromAnsi(name.Description)};
  };
  const TQELMemBlk encoded = source.CertEncoded;
  return {.Owner = party(source.Owner),
          .Issuer = party(source.Issuer),
          .ValidFrom = source.ValidFrom,
          .ValidTo = source.ValidTo,
          .PrivateValidFrom = source.PrivateValidFrom,
          .PrivateValidTo = source.PrivateValidTo,
          .CertType = source.CertType,
          .CertExpired = source.CertExpired != 0,
          .CertRevoked = source.CertRevoked != 0,
          .CertEncoded = QByteArray(reinterpret_cast<const char*>(encoded.buf), encoded.len)};
}

}  // namespace salvent
