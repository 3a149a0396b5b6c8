#include "tests/libvandrel/validata/support/ValidataGateway.h"

#include <mutex>
#include <stdexcept>
#include <utility>

namespace test {
namespace {

using namespace standin;

class EnvelopeCipher : public simulator::ICipher {
public:
  explicit EnvelopeCipher(Certificate own) : own_(std::move(own)) {}

  std::string Handshake(std::string_view message) override {
    client_ = Certificate::Decode(message);
    return own_.Encode();
  }

  void Encrypt(std::string_view data, std::string& target) override {
    target += Envelope{std::string(data), own_, {client_}}.Encode();
  }
  void Decrypt(std::string_view data, std::string& target) override {
    target += Envelope::Decode(data).value().Open(own_);
  }

private:
  Certificate own_;
  Certificate client_;
};

class SignatureChecker {
public:
  std::string Unwrap(std::string_view bytes) {
    const Signed message = Signed::Decode(bytes).value();
    const Signature& signature = message.signatures.at(0);
    const std::lock_guard lock(lock_);
    const auto signer = signature.Signer(known_);
    if (!signer || !signature.Covers(message.data, *signer)) throw std::runtime_error("Bad signature");
    if (signature.certificate) known_.push_back(*signer);
    return message.data;
  }

private:
  std::mutex lock_;
  Certificates known_;
};

}  // namespace

simulator::GatewayOptions WithValidata(const Certificate& own, simulator::GatewayOptions options) {
  options.makeCipher = [own](const std::string& provider) {
    return provider == "Validata.FrameEncrypt" ? std::make_unique<EnvelopeCipher>(own) : nullptr;
  };
  options.unwrapSigned = std::bind_front(&SignatureChecker::Unwrap, std::make_shared<SignatureChecker>());
  return options;
}

}  // namespace test
