#include "libvandrel/cipher/openssl/SslSession.h"

#include <filesystem>
#include <utility>

#include "libvandrel/common/Format.h"
#include "libvandrel/common/Win1251.h"

namespace vandrel {
namespace {

[[noreturn]] void ThrowCreationFailure(const TOpenSslApi& api) {
  throw EIdOpenSSLNewSSLError("The creation of a new SSL structure failed. " + api.TakeErrors());
}

[[noreturn]] void ThrowLoadFailure(const TOpenSslApi& api, const std::string& path) {
  throw EIdOpenSSLLoadError(Format("Failed to load \"%s\": %s", FromUtf8(path), api.TakeErrors()));
}

}  // namespace

TSslSession::TSslSession(bool clientMode, const TSslOptions& options)
    : fApi(TOpenSslApi::LoadOpenSSLLibrary()),
      fContext(fApi->SSL_CTX_new(fApi->TLS_method()), fApi->SSL_CTX_free),
      fSession(nullptr, fApi->SSL_free) {
  if (!fContext) ThrowCreationFailure(*fApi);
  // The gateway's set-up has room for exactly the flights of a TLS 1.2 handshake.
  for (const int limit : {SSL_CTRL_SET_MIN_PROTO_VERSION, SSL_CTRL_SET_MAX_PROTO_VERSION}) {
    fApi->SSL_CTX_ctrl(fContext.get(), limit, TLS1_2_VERSION, nullptr);
  }
  // Records come in whole packets, which are taken from memory at one go rather than a header and a body at a time.
  fApi->SSL_CTX_ctrl(fContext.get(), SSL_CTRL_SET_READ_AHEAD, 1, nullptr);
  if (clientMode) {
    TrustServers(options.TrustAnchors);
  } else {
    UseCertificate(options);
  }

  fSession.reset(fApi->SSL_new(fContext.get()));
  if (!fSession) ThrowCreationFailure(*fApi);
  SSL* session = fSession.get();
  fRecords = std::make_unique<TRecordBio>(*fApi);
  // One BIO both ways, of which the session takes the one reference.
  fApi->SSL_set_bio(session, fRecords->Bio(), fRecords->Bio());
  (clientMode ? fApi->SSL_set_connect_state : fApi->SSL_set_accept_state)(session);
}

void TSslSession::TrustServers(const std::string& anchors) {
  fApi->SSL_CTX_set_verify(fContext.get(), SSL_VERIFY_PEER, nullptr);
  if (anchors.empty()) {
    fApi->SSL_CTX_set_default_verify_paths(fContext.get());
    return;
  }
  std::error_code ignored;
  const bool isFolder = std::filesystem::is_directory(anchors, ignored);
  const char* path = anchors.c_str();
  if (!fApi->SSL_CTX_load_verify_locations(fContext.get(), isFolder ? nullptr : path, isFolder ? path : nullptr)) {
    ThrowLoadFailure(*fApi, anchors);
  }
}

void TSslSession::UseCertificate(const TSslOptions& options) {
  if (fApi->SSL_CTX_use_certificate_chain_file(fContext.get(), options.CertFile.c_str()) != 1) {
    ThrowLoadFailure(*fApi, options.CertFile);
  }
  if (fApi->SSL_CTX_use_PrivateKey_file(fContext.get(), options.KeyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
    ThrowLoadFailure(*fApi, options.KeyFile);
  }
}

std::string TSslSession::Handshake(std::string_view records) {
  ClearErrors();
  {
    const TRecordBio::TLoan loan(*fRecords, records);
    if (Check(fApi->SSL_do_handshake(fSession.get()))) ThrowEnded();
  }
  fShookHands = fShookHands || HandshakeFinished();
  return fRecords->TakeOutput();
}

bool TSslSession::HandshakeFinished() const {
  return fApi->SSL_is_init_finished(fSession.get()) != 0;
}

void TSslSession::Send(std::string_view data, std::string& records) {
  TRecordBio::TDirect direct(*fRecords, records);
  if (data.empty()) return;
  const int written = fApi->SSL_write(fSession.get(), data.data(), static_cast<int>(data.size()));
  if (written > 0) return;
  if (!fEnded && WaitsForHandshake(written)) {
    // The packet carries what the session wrote of the handshake, if anything.
    fWaiting.append(data);
    return;
  }
  direct.Withdraw();
  if (Check(written)) ThrowEnded();
  throw EIdOpenSSLAPISSLError("The TLS session does not accept data");
}

bool TSslSession::WaitsForHandshake(int result) const {
  // The steps of a handshake clear the thread's error queue first, so that what is left in it is their own.
  SSL* session = fSession.get();
  return fShookHands && fApi->SSL_in_init(session) != 0 && fApi->SSL_get_error(session, result) == SSL_ERROR_WANT_READ;
}

void TSslSession::SendWaiting() {
  const int written = fApi->SSL_write(fSession.get(), fWaiting.data(), static_cast<int>(fWaiting.size()));
  if (written > 0) {
    fWaiting.clear();
  } else if (fEnded || !WaitsForHandshake(written)) {
    if (Check(written)) ThrowEnded();
    throw EIdOpenSSLAPISSLError("The TLS session does not accept data");
  }
}

void TSslSession::Feed(std::string_view records, std::string& data) {
  const TRecordBio::TLoan loan(*fRecords, records);
  SSL* session = fSession.get();
  // The plain text is shorter than the records that carry it; a read once they are used up could only ask for more.
  const std::size_t start = data.size();
  std::size_t filled = start;
  data.resize(filled + records.size());
  int count = 1;
  while (fRecords->HasInput() || fApi->SSL_has_pending(session) != 0) {
    if (filled == data.size()) data.resize(filled + SSL3_RT_MAX_PLAIN_LENGTH);
    count = fApi->SSL_read(session, data.data() + filled, static_cast<int>(data.size() - filled));
    if (count <= 0) break;
    filled += static_cast<std::size_t>(count);
  }
  data.resize(filled);
  // What the peer sent before its goodbye is its own, a reply to an order among it: it is read, and the next call
  // tells of the end and of our data that it lost.
  if (Check(count)) {
    if (filled == start) ThrowEnded();
    return;
  }
  // The records go out ahead of those of the next packet.
  if (!fWaiting.empty()) SendWaiting();
}

std::string TSslSession::Algorithm() const {
  return HandshakeFinished() ? fApi->SSL_get_version(fSession.get()) : "TLSv1.2";
}

std::string TSslSession::CipherName() const {
  return HandshakeFinished() ? fApi->SSL_CIPHER_get_name(fApi->SSL_get_current_cipher(fSession.get())) : "";
}

X509* TSslSession::GetSelfCert() const {
  return fApi->SSL_get_certificate(fSession.get());
}

TSslSession::TCertificate TSslSession::GetPeerCert() const {
  return {fApi->GetPeerCertificate(fSession.get()), fApi->X509_free};
}

void TSslSession::ClearErrors() const {
  // The queue belongs to the thread, and the host program may have left errors of its own in it. Looking costs a
  // tenth of clearing every slot.
  if (fApi->ERR_peek_error() != 0) fApi->ERR_clear_error();
}

void TSslSession::ThrowEnded() {
  const std::size_t lost = std::exchange(fWaiting, {}).size();
  const char* ended = "The peer closed the TLS session in the middle of a handshake";
  if (lost == 0) throw EIdOpenSSLAPISSLError(ended);
  throw EIdOpenSSLAPISSLError(Format("%s, before %d bytes of data could go out", ended, lost));
}

bool TSslSession::Check(int result) {
  if (result > 0) return false;
  SSL* session = fSession.get();
  // Once the handshake is over, the session itself tells a wait for records and the peer's goodbye: the thread's error
  // queue would tell them only if it held nothing of the host program's, and looking into it before each record costs a
  // tenth of the record. A fatal error or alert puts the session back into its handshake, whose steps clear the queue
  // first; there a failed read also reads as a wait, and only the queue tells the two apart. A goodbye there ends the
  // session, whose handshake can then never finish; once read, it too would read as a wait.
  const bool inHandshake = fApi->SSL_in_init(session) != 0;
  if (!inHandshake) {
    if (result < 0 && fApi->SSL_want(session) == SSL_READING) return false;
    // A goodbye behind the peer's request for a new handshake, which the session starts only as it next writes, ends
    // it as one in the middle of the handshake does.
    if (result == 0 && (fApi->SSL_get_shutdown(session) & SSL_RECEIVED_SHUTDOWN) != 0) {
      return fEnded = fEnded || fApi->SSL_renegotiate_pending(session) != 0;
    }
  } else if (fEnded) {
    return true;
  }
  const int code = fApi->SSL_get_error(session, result);
  if (code == SSL_ERROR_ZERO_RETURN && inHandshake) return fEnded = true;
  if (code == SSL_ERROR_NONE || code == SSL_ERROR_WANT_READ || code == SSL_ERROR_ZERO_RETURN) return false;
  const std::string errors = fApi->TakeErrors();
  throw EIdOpenSSLAPISSLError(errors.empty() ? Format("TLS error %d", code) : errors);
}

}  // namespace vandrel
