#include "libvandrel/cipher/validata/store/ValidataCryptoProviderV6.h"

#include <utility>

#include "libvandrel/cipher/validata/store/CmsOperations.h"

namespace vandrel {
namespace {

using namespace vcert;
using TV6 = TValidataCryptoProviderV6;

TCmsOperations<TMemBlk*> OnMemory(TV6* provider) {
  return {*provider, provider->Api().OnMemory};
}

TCmsOperations<TText> OnFiles(TV6* provider) {
  return {*provider, provider->Api().OnFiles};
}

/// Lends bytes to the library until the end of the full expression.
class TInput {
public:
  explicit TInput(std::optional<std::string_view> bytes) {
    if (bytes) fBlock = TMemBlk::CreateFrom(*bytes);
  }

  operator TMemBlk*() && { return fBlock ? &*fBlock : nullptr; }

private:
  std::optional<TMemBlk> fBlock;
};

TValidataVerification WithData(TValidataVerification verification, const TLibraryBlock& data) {
  verification.Data = data.Bytes();
  return verification;
}

}  // namespace

TV6::TValidataCryptoProviderV6(std::shared_ptr<const TVCERTApi> api, TPkiType pkiType, TContext context)
    : TValidataCryptoProvider(std::move(api), pkiType, context) {}

std::string TV6::SignMem(std::string_view data, bool detachedSign, bool addSessionCertificate, std::string_view addTo) {
  TLibraryBlock output(Context());
  OnMemory(this).DoSign(TInput(data), output.Get(), detachedSign, TInput(addTo), addSessionCertificate);
  return output.Bytes();
}

void TV6::SignFile(const TFile& data, const TFile& output, bool detachedSign, bool addSessionCertificate,
                   const TFile& addTo) {
  OnFiles(this).DoSign(data.c_str(), output.c_str(), detachedSign, addTo.c_str(), addSessionCertificate);
}

std::string TV6::EncryptMem(std::string_view data, TReceivers receivers) {
  TLibraryBlock output(Context());
  OnMemory(this).DoEncrypt(TInput(data), output.Get(), receivers);
  return output.Bytes();
}

void TV6::EncryptFile(const TFile& data, const TFile& output, TReceivers receivers) {
  OnFiles(this).DoEncrypt(data.c_str(), output.c_str(), receivers);
}

std::string TV6::SignAndEncryptMem(std::string_view data, TReceivers receivers) {
  TLibraryBlock output(Context());
  OnMemory(this).DoSignAndEncrypt(TInput(data), output.Get(), receivers);
  return output.Bytes();
}

void TV6::SignAndEncryptFile(const TFile& data, const TFile& output, TReceivers receivers) {
  OnFiles(this).DoSignAndEncrypt(data.c_str(), output.c_str(), receivers);
}

std::string TV6::DecryptMem(std::string_view message, TValidataCertificateRef* sender) {
  TLibraryBlock output(Context());
  OnMemory(this).DoDecrypt(TInput(message), output.Get(), sender);
  return output.Bytes();
}

void TV6::DecryptFile(const TFile& message, const TFile& output, TValidataCertificateRef* sender) {
  OnFiles(this).DoDecrypt(message.c_str(), output.c_str(), sender);
}

TValidataVerification TV6::VerifyMem(std::string_view message, std::optional<std::string_view> data,
                                     bool deleteSignature) {
  if (!deleteSignature) return OnMemory(this).DoVerify(TInput(data), TInput(message), nullptr, deleteSignature);
  TLibraryBlock output(Context());
  return WithData(OnMemory(this).DoVerify(nullptr, TInput(message), output.Get(), deleteSignature), output);
}

TValidataVerification TV6::VerifyFile(const TFile& message, const TFile& unsignedFile, bool deleteSignature) {
  const TText data = deleteSignature ? "" : unsignedFile.c_str();
  const TText output = deleteSignature ? unsignedFile.c_str() : "";
  return OnFiles(this).DoVerify(data, message.c_str(), output, deleteSignature);
}

TValidataVerification TV6::DecryptAndVerifyMem(std::string_view message, TValidataCertificateRef* sender) {
  TLibraryBlock output(Context());
  return WithData(OnMemory(this).DoDecryptAndVerify(TInput(message), output.Get(), sender), output);
}

TValidataVerification TV6::DecryptAndVerifyFile(const TFile& message, const TFile& output,
                                                TValidataCertificateRef* sender) {
  return OnFiles(this).DoDecryptAndVerify(message.c_str(), output.c_str(), sender);
}

TValidataVerification TV6::VerifyAndSignMem(std::string_view source,
                                            std::optional<std::string_view> detachedSignature) {
  const auto data = detachedSignature ? std::optional(source) : std::nullopt;
  const std::string_view message = detachedSignature.value_or(source);
  TLibraryBlock output(Context());
  return WithData(OnMemory(this).DoVerifyAndSign(TInput(data), TInput(message), output.Get()), output);
}

TValidataVerification TV6::VerifyAndSignFile(const TFile& source, const TFile& output, const TFile& detachedSignature) {
  if (detachedSignature.empty()) return OnFiles(this).DoVerifyAndSign("", source.c_str(), output.c_str());
  return OnFiles(this).DoVerifyAndSign(source.c_str(), detachedSignature.c_str(), output.c_str());
}

bool TV6::IsSignedMem(std::string_view message) {
  return OnMemory(this).IsSigned(TInput(message));
}

bool TV6::IsSignedFile(const TFile& message) {
  return OnFiles(this).IsSigned(message.c_str());
}

bool TV6::IsEncryptedMem(std::string_view message, TValidataCertificates* receivers) {
  return OnMemory(this).IsEncrypted(TInput(message), receivers);
}

bool TV6::IsEncryptedFile(const TFile& message, TValidataCertificates* receivers) {
  return OnFiles(this).IsEncrypted(message.c_str(), receivers);
}

std::string TV6::HashMem(std::string_view data) {
  return OnMemory(this).Hash(TInput(data));
}

std::string TV6::HashFile(const TFile& data) {
  return OnFiles(this).Hash(data.c_str());
}

}  // namespace vandrel
