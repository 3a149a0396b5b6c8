#pragma once

#include <optional>

#include "libvandrel/cipher/validata/store/ValidataCryptoProvider.h"

namespace vandrel {

struct TValidataVerification {
  bool Valid = false;
  TValidataSignatures Signatures;
  std::string Data;  ///< What an operation on memory made: the data without its signatures, or with one more.
};

/// Signs, verifies, encrypts and decrypts CMS messages with a key store. Each operation works on memory or on files;
/// an empty file name stands for a file that is not given. A bad signature is reported, any other failure thrown.
class TValidataCryptoProviderV6 final : public TValidataCryptoProvider {
public:
  using TFile = std::filesystem::path;
  using TReceivers = std::span<const TValidataCertificateRef>;

  TValidataCryptoProviderV6(std::shared_ptr<const vcert::TVCERTApi> api, TPkiType pkiType,
                            vcert::TContext context = nullptr);

  /// A detached signature may be added to those made before.
  std::string SignMem(std::string_view data, bool detachedSign, bool addSessionCertificate,
                      std::string_view addTo = {});
  void SignFile(const TFile& data, const TFile& output, bool detachedSign, bool addSessionCertificate,
                const TFile& addTo = {});

  std::string EncryptMem(std::string_view data, TReceivers receivers);
  void EncryptFile(const TFile& data, const TFile& output, TReceivers receivers);

  std::string SignAndEncryptMem(std::string_view data, TReceivers receivers);
  void SignAndEncryptFile(const TFile& data, const TFile& output, TReceivers receivers);

  /// The sender's certificate is null when the message doesn't name it.
  std::string DecryptMem(std::string_view message, TValidataCertificateRef* sender = nullptr);
  void DecryptFile(const TFile& message, const TFile& output, TValidataCertificateRef* sender = nullptr);

  /// With deleteSignature the message holds the data, which is handed back; `unsignedFile` is then where it goes.
  /// Otherwise the data, when given, is what the detached signature is for.
  TValidataVerification VerifyMem(std::string_view message, std::optional<std::string_view> data, bool deleteSignature);
  TValidataVerification VerifyFile(const TFile& message, const TFile& unsignedFile, bool deleteSignature);

  TValidataVerification DecryptAndVerifyMem(std::string_view message, TValidataCertificateRef* sender = nullptr);
  TValidataVerification DecryptAndVerifyFile(const TFile& message, const TFile& output,
                                             TValidataCertificateRef* sender = nullptr);

  /// Adds the user's signature to a signed message, or to a detached signature of the source. Here a bad one throws.
  TValidataVerification VerifyAndSignMem(std::string_view source,
                                         std::optional<std::string_view> detachedSignature = {});
  TValidataVerification VerifyAndSignFile(const TFile& source, const TFile& output,
                                          const TFile& detachedSignature = {});

  bool IsSignedMem(std::string_view message);
  bool IsSignedFile(const TFile& message);

  /// Adds those of the message's receivers that the store knows to the list.
  bool IsEncryptedMem(std::string_view message, TValidataCertificates* receivers = nullptr);
  bool IsEncryptedFile(const TFile& message, TValidataCertificates* receivers = nullptr);

  /// With the library's default digest.
  std::string HashMem(std::string_view data);
  std::string HashFile(const TFile& data);
};

}  // namespace vandrel
