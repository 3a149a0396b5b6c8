#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "libvandrel/cipher/validata/store/ValidataCertificate.h"
#include "libvandrel/common/validata/ValidataSettings.h"

namespace vandrel {

class TValidataCryptoProviderV6;

/// What may be asked of a key store as it opens. Either callback may be empty.
struct TValidataOpenOptions {
  TValidataCapabilities Capabilities;  ///< What the session certificate must be able to do.
  uint32_t InitFlags = 0;              ///< For a local store.
  bool UseCurrentProfile = false;      ///< An empty profile name stands for the current profile.
  std::function<void(std::string_view line)> OnLog;
  std::function<void(std::string_view name)> OnLoad;  ///< Told the chosen profile, or the first crypto server.
};

struct TValidataFindOptions {
  bool FindRemote = false;
  bool UISelect = false;
  bool RaiseNotFoundError = false;
  bool CheckAlgorithm = false;  ///< Only certificates with the algorithm of the session certificate.
};

/// Where a key store lies. Its three paths are in UTF-8.
struct TValidataLocation {
  bool LocalMode = false;
  std::string PSEPath;
  std::string LocalPath;
  std::string LdapPath;
  std::string ProfileName;
  uint32_t InitFlags = 0;
  std::vector<std::string> CryptoServers;
  std::string CrSrvAlias;
  uint32_t RPCTimeout = 0;
};

/// An open key store of the Validata library, local or on crypto servers, with the user's certificates. It serves one
/// caller at a time and reports failures by EValidataError. TValidataCryptoProviderV6 adds the work on messages.
class TValidataCryptoProvider {
public:
  using TOwner = std::unique_ptr<TValidataCryptoProviderV6>;

  /// Each of these gives a store in which a valid own certificate with the wanted capabilities has been found.
  static TOwner CreateLocal(std::string_view profileName, const TValidataOpenOptions& options);
  static TOwner CreateLocalEx(TPkiType pkiType, std::string_view basePath, std::string_view ldapPath,
                              const TValidataOpenOptions& options);
  static TOwner CreateRemote(TPkiType pkiType, std::vector<std::string> servers, std::string_view alias,
                             uint32_t rpcTimeout, const TValidataOpenOptions& options);

  /// Splits a list of servers, which may be quoted, at commas and blanks.
  static std::vector<std::string> ParseServerList(std::string_view serverList);

  /// A second provider on the same store, for another thread.
  TOwner Duplicate() const;

  const vcert::TVcertContext& Context() const { return fContext; }
  const vcert::TVCERTApi& Api() const { return fContext.Api(); }
  const TValidataLocation& Location() const { return fLocation; }
  bool LocalMode() const { return fLocation.LocalMode; }
  TPkiType PkiType() const { return fPkiType; }

  /// The user's own certificates that have not expired. Throws when there is none.
  const TValidataCertificates& SessionCertificates();

  /// The one that signs and decrypts: the first, unless another has been chosen on a crypto server.
  const TValidataCertificate& SessionCertificate();
  void SetSessionCertificate(const TValidataCertificateRef& certificate);

  /// Null for a local store, which knows its own certificate.
  const vcert::TCertId* GetSessionCertId();
  TValidataCapabilities Capabilities() { return SessionCertificate().Capabilities(); }

  /// Whether it is time to warn of the end of the session certificate's private key.
  bool PrivateKeyExpires(int* daysLeft = nullptr, std::chrono::sys_seconds now = TValidataCertificate::Now());

  /// These add the certificates that share a capability with the session certificate and whose serial number is not
  /// in the list yet, and return their number. The subjects lie between semicolons.
  int FindAllCertificates(TValidataCertificates& found, const std::map<vcert::TCertField, std::string>& fields,
                          TValidataFindOptions options = {});
  int FindAllCertificates(TValidataCertificates& found, std::string_view subjectList, bool allKeyUsages,
                          std::string_view extKeyUsageList, TValidataFindOptions options = {});

  void AddCertificate(std::string_view encoded);
  void AddCertificate(const TValidataCertificate& certificate);
  void UpdateCRLs();
  std::string GenRandom(uint32_t length);
  void SetAuthData(std::string_view password);

  /// Lets the session sign, encrypt and decrypt on its crypto server.
  void Authorize(std::string_view password);

protected:
  TValidataCryptoProvider(std::shared_ptr<const vcert::TVCERTApi> api, TPkiType pkiType, vcert::TContext context);
  ~TValidataCryptoProvider() = default;

private:
  using TAccept = std::function<bool(const TValidataCertificate&)>;

  static TOwner DoCreate(TPkiType pkiType, bool cryptoServer);
  void DoCreateLocal(std::string basePath, const TValidataProfile& stores, const TValidataOpenOptions& options);
  vcert::TStatus InitializeLocal(vcert::TLocalParam& params, const TValidataOpenOptions& options);
  void DoCreateRemote(const TValidataOpenOptions& options);
  void CheckSessionCertificate(TValidataCapabilities wanted);

  int FindOthers(const vcert::TCertificate& pattern, TValidataCertificates& found, TValidataFindOptions options,
                 const TAccept& accept);
  int DoFind(vcert::TFindParams params, TValidataCertificates& found, bool raiseNotFoundError, const TAccept& accept);

  vcert::TVcertContext fContext;  ///< Before the certificates, which release their memory through it.
  TPkiType fPkiType;
  TValidataLocation fLocation;
  TValidataCertificates fSessionCertificates;
  TValidataCertificateRef fSessionCertificate;
};

}  // namespace vandrel
