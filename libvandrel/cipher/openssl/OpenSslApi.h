#pragma once

#include <memory>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <stdexcept>
#include <string>

#include "libvandrel/util/SharedLibrary.h"

namespace vandrel {

/// The errors of the TLS layer. Their texts show the name of the class.
class EIdOpenSSLBaseError : public std::runtime_error {
public:
  EIdOpenSSLBaseError(const char* className, const std::string& message)
      : runtime_error(message), fClassName(className) {}

  const char* ClassName() const { return fClassName; }

private:
  const char* fClassName;
};

struct EIdOpenSSLLoadError : EIdOpenSSLBaseError {
  explicit EIdOpenSSLLoadError(const std::string& message) : EIdOpenSSLBaseError("EIdOpenSSLLoadError", message) {}
};

struct EIdOpenSSLNewSSLError : EIdOpenSSLBaseError {
  explicit EIdOpenSSLNewSSLError(const std::string& message) : EIdOpenSSLBaseError("EIdOpenSSLNewSSLError", message) {}
};

struct EIdOpenSSLAPISSLError : EIdOpenSSLBaseError {
  explicit EIdOpenSSLAPISSLError(const std::string& message) : EIdOpenSSLBaseError("EIdOpenSSLAPISSLError", message) {}
};

/// The functions that OpenSSL 3 and 1.1 have under the same name.
#define VANDREL_OPENSSL_FUNCTIONS(X)    \
  X(ASN1_INTEGER_to_BN)                 \
  X(ASN1_STRING_to_UTF8)                \
  X(ASN1_TIME_to_tm)                    \
  X(BIO_clear_flags)                    \
  X(BIO_get_data)                       \
  X(BIO_get_new_index)                  \
  X(BIO_meth_free)                      \
  X(BIO_meth_new)                       \
  X(BIO_meth_set_ctrl)                  \
  X(BIO_meth_set_read)                  \
  X(BIO_meth_set_write)                 \
  X(BIO_new)                            \
  X(BIO_set_data)                       \
  X(BIO_set_flags)                      \
  X(BIO_set_init)                       \
  X(BN_bn2hex)                          \
  X(BN_free)                            \
  X(CRYPTO_free)                        \
  X(ERR_clear_error)                    \
  X(ERR_error_string_n)                 \
  X(ERR_get_error)                      \
  X(ERR_peek_error)                     \
  X(OBJ_nid2sn)                         \
  X(OBJ_obj2nid)                        \
  X(SSL_CIPHER_get_name)                \
  X(SSL_CTX_ctrl)                       \
  X(SSL_CTX_free)                       \
  X(SSL_CTX_load_verify_locations)      \
  X(SSL_CTX_new)                        \
  X(SSL_CTX_set_default_verify_paths)   \
  X(SSL_CTX_set_verify)                 \
  X(SSL_CTX_use_PrivateKey_file)        \
  X(SSL_CTX_use_certificate_chain_file) \
  X(SSL_do_handshake)                   \
  X(SSL_free)                           \
  X(SSL_get_certificate)                \
  X(SSL_get_current_cipher)             \
  X(SSL_get_error)                      \
  X(SSL_get_shutdown)                   \
  X(SSL_get_version)                    \
  X(SSL_in_init)                        \
  X(SSL_is_init_finished)               \
  X(SSL_new)                            \
  X(SSL_has_pending)                    \
  X(SSL_read)                           \
  X(SSL_renegotiate_pending)            \
  X(SSL_set_accept_state)               \
  X(SSL_set_bio)                        \
  X(SSL_set_connect_state)              \
  X(SSL_want)                           \
  X(SSL_write)                          \
  X(TLS_method)                         \
  X(X509_NAME_ENTRY_get_data)           \
  X(X509_NAME_ENTRY_get_object)         \
  X(X509_NAME_entry_count)              \
  X(X509_NAME_get_entry)                \
  X(X509_free)                          \
  X(X509_get0_notAfter)                 \
  X(X509_get0_notBefore)                \
  X(X509_get0_serialNumber)             \
  X(X509_get_issuer_name)               \
  X(X509_get_subject_name)              \
  X(i2d_X509)

/// OpenSSL, loaded at run time: version 3, else 1.1.
class TOpenSslApi {
public:
  /// Loads it once. Its users share it, so that it outlives them when the library unloads. Throws EIdOpenSSLLoadError.
  static std::shared_ptr<const TOpenSslApi> LoadOpenSSLLibrary();

  explicit TOpenSslApi(const char* fileName);
  ~TOpenSslApi();
  TOpenSslApi(const TOpenSslApi&) = delete;
  TOpenSslApi& operator=(const TOpenSslApi&) = delete;

  /// Empties the calling thread's error queue into one line.
  std::string TakeErrors() const;

  /// Copies a text that OpenSSL has allocated, and frees it.
  std::string TakeText(void* text, size_t size) const;

#define VANDREL_DECLARE(name) decltype(&::name) name = nullptr;
  VANDREL_OPENSSL_FUNCTIONS(VANDREL_DECLARE)
#undef VANDREL_DECLARE

  /// The caller frees the certificate.
  X509* (*GetPeerCertificate)(const SSL*) = nullptr;

  /// The kind of BIO that carries the records of a packet.
  const BIO_METHOD* RecordMethod() const { return fRecordMethod; }

private:
  TSharedLibrary fLibrary;
  bool fComplete = true;
  BIO_METHOD* fRecordMethod = nullptr;
};

}  // namespace vandrel
