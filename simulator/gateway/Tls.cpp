#include "simulator/gateway/Tls.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <random>
#include <stdexcept>
#include <utility>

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

/// Where the server's session reads the records of one message and writes its own. It reads them where they lie and
/// writes a reply's records into the reply, so that no memory BIO copies them on the way. What a call leaves unread,
/// such as the start of a record whose end comes with the next message, is kept for the next call.
class RecordChannel {
public:
  /// The BIO goes to the session, which must not outlive this object.
  RecordChannel() : bio_(BIO_new(TheMethod())) {
    Check(bio_ != nullptr);
    BIO_set_data(bio_, this);
    BIO_set_init(bio_, 1);
  }
  RecordChannel(const RecordChannel&) = delete;
  RecordChannel& operator=(const RecordChannel&) = delete;

  BIO* Bio() const { return bio_; }
  bool HasInput() const { return !input_.empty(); }
  /// What the session wrote outside a direct call, such as a handshake flight.
  std::string TakeOutput() { return std::exchange(output_, {}); }

  /// Sends what the session writes for the lifetime of the object straight to the end of a target, after what it wrote
  /// before.
  class Direct {
  public:
    Direct(RecordChannel& channel, std::string& target) : channel_(channel), start_(target.size()) {
      if (!channel_.output_.empty()) {
        target += channel_.output_;
        channel_.output_.clear();
      }
      channel_.target_ = &target;
    }
    Direct(const Direct&) = delete;
    Direct& operator=(const Direct&) = delete;
    ~Direct() { channel_.target_ = nullptr; }

    /// For a call that failed, whose message is not sent: the target is left as it was, and what went into it goes
    /// ahead of the records of the next call.
    void Withdraw() {
      std::string& target = *std::exchange(channel_.target_, nullptr);
      channel_.output_.assign(target, start_);
      target.resize(start_);
    }

  private:
    RecordChannel& channel_;
    size_t start_;
  };

  /// Lends the records of a message to the session for the lifetime of the loan.
  class Loan {
  public:
    Loan(RecordChannel& channel, std::string_view records) : channel_(channel) {
      if (channel_.held_.empty()) {
        channel_.input_ = records;
      } else {
        channel_.held_.append(records);
        channel_.input_ = channel_.held_;
      }
    }
    Loan(const Loan&) = delete;
    Loan& operator=(const Loan&) = delete;
    ~Loan() {
      std::string& held = channel_.held_;
      const std::string_view rest = channel_.input_;
      if (rest.empty()) {
        held.clear();
      } else if (!held.empty() && rest.data() >= held.data() && rest.data() < held.data() + held.size()) {
        held.erase(0, static_cast<size_t>(rest.data() - held.data()));
      } else {
        held.assign(rest);
      }
      channel_.input_ = held;
    }

  private:
    RecordChannel& channel_;
  };

private:
  static RecordChannel& Of(BIO* bio) { return *static_cast<RecordChannel*>(BIO_get_data(bio)); }

  using Method = std::unique_ptr<BIO_METHOD, FreeWith<BIO_meth_free>>;

  /// Made once, for every session of the process.
  static BIO_METHOD* TheMethod() {
    static const Method method = MakeMethod();
    return method.get();
  }

  static Method MakeMethod() {
    Method method(BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "message records"));
    Check(method && BIO_meth_set_write(method.get(), Write) && BIO_meth_set_read(method.get(), Read) &&
          BIO_meth_set_ctrl(method.get(), Control));
    return method;
  }

  // Called from C, which no exception may cross.
  static int Write(BIO* bio, const char* data, int size) try {
    RecordChannel& channel = Of(bio);
    (channel.target_ ? *channel.target_ : channel.output_).append(data, static_cast<size_t>(size));
    return size;
  } catch (...) {
    return -1;
  }

  static int Read(BIO* bio, char* data, int size) {
    std::string_view& input = Of(bio).input_;
    BIO_clear_retry_flags(bio);
    if (input.empty()) {
      BIO_set_retry_read(bio);
      return -1;
    }
    const size_t count = std::min(input.size(), static_cast<size_t>(std::max(size, 0)));
    std::memcpy(data, input.data(), count);
    input.remove_prefix(count);
    return static_cast<int>(count);
  }

  static long Control(BIO* bio, int command, long, void*) {
    switch (command) {
      case BIO_CTRL_FLUSH: return 1;
      case BIO_CTRL_PENDING: return static_cast<long>(Of(bio).input_.size());
      case BIO_CTRL_WPENDING: return static_cast<long>(Of(bio).output_.size());
      default: return 0;
    }
  }

  BIO* bio_;
  std::string_view input_;  ///< Into the lent records, or into held_.
  std::string held_;
  std::string output_;
  std::string* target_ = nullptr;  ///< Where a direct call writes.
};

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
    // One BIO both ways, of which the session takes the one reference.
    SSL_set_bio(session_.get(), records_.Bio(), records_.Bio());
    SSL_set_accept_state(session_.get());
  }

  std::string Handshake(std::string_view message) override {
    {
      const RecordChannel::Loan loan(records_, message);
      CheckWaiting(SSL_do_handshake(session_.get()));
    }
    return records_.TakeOutput();
  }

  void Encrypt(std::string_view data, std::string& target) override {
    RecordChannel::Direct direct(records_, target);
    if (SSL_write(session_.get(), data.data(), static_cast<int>(data.size())) > 0) return;
    direct.Withdraw();
    Check(false);
  }

  void Decrypt(std::string_view data, std::string& plain) override {
    const RecordChannel::Loan loan(records_, data);
    SSL* session = session_.get();
    // The plain text is shorter than its records; once they are used up, another read could only wait for more.
    std::size_t filled = plain.size();
    plain.resize(filled + data.size());
    int size = 1;
    while (records_.HasInput() || SSL_has_pending(session) != 0) {
      if (filled == plain.size()) plain.resize(filled + SSL3_RT_MAX_PLAIN_LENGTH);
      size = SSL_read(session, plain.data() + filled, static_cast<int>(plain.size() - filled));
      if (size <= 0) break;
      filled += static_cast<std::size_t>(size);
    }
    plain.resize(filled);
    CheckWaiting(size);
  }

private:
  void CheckWaiting(int result) { Check(result > 0 || SSL_get_error(session_.get(), result) == SSL_ERROR_WANT_READ); }

  /// Outlives the session, which holds its BIO.
  RecordChannel records_;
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
