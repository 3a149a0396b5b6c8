#pragma once

#include "libvandrel/cipher/CipherProvider.h"
#include "libvandrel/cipher/openssl/SslSession.h"

namespace vandrel {

/// The record of one side's certificate, or of an anonymous client when that side has none.
TConnCertInfo DescribeCertificate(const TSslSession& session, X509* certificate);

}  // namespace vandrel
