#include "simulator/gateway/Tls.h"

#include <fstream>
#include <iterator>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <random>
#include <stdexcept>

namespace simulator {
namespace {

template <auto Free>
struct FreeWith {
  void operator()(auto* object) const { Free(object); }
};

using Bio = std::unique_ptr<BIO, FreeWith<BIO_free>>;
using Certificate = std::unique_ptr<X509, FreeWith<X509_free>>;
using Context = std::unique_ptr<SSL_CTX, FreeWith<SSL_CTX_free>>;
using Extension = std::unique_ptr<X509_EXTENSION, FreeWith<X509_EXTENSION_free>>;
using Key = std::unique_ptr<EVP_PKEY, FreeWith<EVP_PKEY_free>>;
using Session = std::unique_ptr<SSL, FreeWith<SSL_free>>;

void Check(bool succeeded) {
  if (succeeded) return;
  const char* reason = ERR_reason_error_string(ERR_get_error());
  ERR_clear_error();
  throw std::runtime_error(std::string("TLS error: ") + (reason ? reason : "unknown"));
}

Bio Reading(const std::string& text) {
  return Bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

std::string Drain(BIO* bio) {
  std::string bytes(BIO_ctrl_pending(bio), '\0');
  BIO_read(bio, bytes.data(), static_cast<int>(bytes.size()));
  return bytes;
}

void AddNameEntry(X509_NAME* name, const char* field, const char* value) {
  Check(
      X509_NAME_add_entry_by_txt(name, field, MBSTRING_ASC, reinterpret_cast<const unsigned char*>(value), -1, -1, 0));
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream stream(file);
  if (!stream) throw std::runtime_error("Cannot read " + file.string());
  return {std::istreambuf_iterator<char>(stream), {}};
}

class TlsCipher : public ICipher {
public:
  explicit TlsCipher(const TlsIdentity& identity) {
    const Context context(SSL_CTX_new(TLS_server_method()));
    const Bio chain = Reading(identity.certificate);
    const Certificate certificate(PEM_read_bio_X509(chain.get(), nullptr, nullptr, nullptr));
    const Key key(PEM_read_bio_PrivateKey(Reading(identity.key).get(), nullptr, nullptr, nullptr));
    Check(context && certificate && key);
    Check(SSL_CTX_set_min_proto_version(context.get(), TLS1_2_VERSION) &&
          SSL_CTX_set_max_proto_version(context.get(), TLS1_2_VERSION) &&
          SSL_CTX_use_certificate(context.get(), certificate.get()) &&
          SSL_CTX_use_PrivateKey(context.get(), key.get()));
    SSL_CTX_set_read_ahead(context.get(), 1);
    session_.reset(SSL_new(context.get()));
    Check(session_ != nullptr);
    SSL_set_bio(session_.get(), BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    SSL_set_accept_state(session_.get());
  }

  std::string Handshake(std::string_view message) override {
    Feed(message);
    CheckWaiting(SSL_do_handshake(session_.get()));
    return Drain(SSL_get_wbio(session_.get()));
  }

  std::string Encrypt(std::string_view data) override {
    Check(SSL_write(session_.get(), data.data(), static_cast<int>(data.size())) > 0);
    return Drain(SSL_get_wbio(session_.get()));
  }

  std::string Decrypt(std::string_view data) override {
    Feed(data);
    SSL* session = session_.get();
    // The plain text is shorter than its records; once they are used up, another read could only wait for more.
    std::string plain(data.size(), '\0');
    std::size_t filled = 0;
    int size = 1;
    while (BIO_ctrl_pending(SSL_get_rbio(session)) > 0 || SSL_has_pending(session) != 0) {
      if (filled == plain.size()) plain.resize(filled + SSL3_RT_MAX_PLAIN_LENGTH);
      size = SSL_read(session, plain.data() + filled, static_cast<int>(plain.size() - filled));
      if (size <= 0) break;
      filled += static_cast<std::size_t>(size);
    }
    plain.resize(filled);
    CheckWaiting(size);
    return plain;
  }

private:
  void Feed(std::string_view bytes) {
    BIO_write(SSL_get_rbio(session_.get()), bytes.data(), static_cast<int>(bytes.size()));
  }
  void CheckWaiting(int result) { Check(result > 0 || SSL_get_error(session_.get(), result) == SSL_ERROR_WANT_READ); }

  Session session_;
};

}  // namespace

TlsIdentity TlsIdentity::Generate(std::chrono::hours lifetime) {
  using std::chrono::seconds;
  const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  const Certificate certificate(X509_new());
  const Extension hosts(X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"));
  Check(key && certificate && hosts);

  X509* made = certificate.get();
  X509_NAME* name = X509_get_subject_name(made);
  AddNameEntry(name, "O", "TEST Salvent simulator");
  AddNameEntry(name, "CN", "localhost");
  const seconds start = std::min<seconds>(lifetime, seconds(0)) - std::chrono::days(1);
  Check(X509_set_version(made, X509_VERSION_3) &&
        ASN1_INTEGER_set(X509_get_serialNumber(made), std::random_device()()) &&
        X509_gmtime_adj(X509_getm_notBefore(made), start.count()) &&
        X509_gmtime_adj(X509_getm_notAfter(made), seconds(lifetime).count()) && X509_set_issuer_name(made, name) &&
        X509_set_pubkey(made, key.get()) && X509_add_ext(made, hosts.get(), -1) &&
        X509_sign(made, key.get(), EVP_sha256()));

  TlsIdentity identity;
  const Bio text(BIO_new(BIO_s_mem()));
  Check(PEM_write_bio_X509(text.get(), made));
  identity.certificate = Drain(text.get());
  Check(PEM_write_bio_PrivateKey(text.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr));
  identity.key = Drain(text.get());
  return identity;
}

TlsIdentity TlsIdentity::Load(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile) {
  TlsIdentity identity{ReadFile(certificateFile), ReadFile(keyFile)};
  MakeTlsCipher(identity);  // Reports a useless pair now, not at the first logon.
  return identity;
}

void TlsIdentity::SaveCertificate(const std::filesystem::path& file) const {
  if (!(std::ofstream(file) << certificate << std::flush)) throw std::runtime_error("Cannot write " + file.string());
}

std::unique_ptr<ICipher> MakeTlsCipher(const TlsIdentity& identity) {
  return std::make_unique<TlsCipher>(identity);
}

}  // namespace simulator
