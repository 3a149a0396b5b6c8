// How a TValidataCryptoProvider comes to be.

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <utility>

#include "libvandrel/cipher/validata/store/Failures.h"
#include "libvandrel/cipher/validata/store/ValidataCryptoProviderV6.h"

namespace vandrel {
namespace {

using namespace vcert;
using TOwner = TValidataCryptoProvider::TOwner;

constexpr size_t MaxCryptoServers = 100;
constexpr const char* InitializeResultLine = "\t\tVCERT_InitializeEx(CRYPT_LOCAL, Params, fContext): 0x%x";

template <class... TArgs>
void Log(const TValidataOpenOptions& options, std::string_view format, const TArgs&... args) {
  if (options.OnLog) options.OnLog(Format(format, args...));
}

std::optional<TValidataProfile> ChooseProfile(std::string_view fullName, const TValidataOpenOptions& options) {
  using TSettings = TValidataSettings;
  const TPkiType pkiType = TSettings::GetPkiType(fullName);
  const std::vector<TValidataProfile> profiles = TSettings::ReadProfiles(pkiType);
  Log(options, "\t\t%s: %d profiles found", FromUtf8(ZpkiIniFileName().string()), profiles.size());

  std::string wanted(TSettings::WithoutPrefix(fullName));
  if (wanted.empty() && options.UseCurrentProfile) {
    wanted = TSettings::WithoutPrefix(TSettings::GetCurrentProfile(pkiType));
  }
  for (size_t index = 0; index < profiles.size(); ++index) {
    Log(options, "\t\t%d. Profile=%s", index, profiles[index].Name);
    if (TSettings::SameProfileName(profiles[index].Name, wanted)) return profiles[index];
  }
  return std::nullopt;
}

}  // namespace

TValidataCryptoProvider::TValidataCryptoProvider(std::shared_ptr<const TVCERTApi> api, TPkiType pkiType,
                                                 TContext context)
    : fContext(std::move(api), context), fPkiType(pkiType) {}

TOwner TValidataCryptoProvider::DoCreate(TPkiType pkiType, bool cryptoServer) {
  const std::string_view dllName = cryptoServer ? "libpki1.dll" : TValidataSettings::GetDllName(pkiType);
  return std::make_unique<TValidataCryptoProviderV6>(std::make_shared<TVCERTApi>(cryptoServer, dllName), pkiType);
}

TOwner TValidataCryptoProvider::CreateLocal(std::string_view profileName, const TValidataOpenOptions& options) {
  const TPkiType pkiType = TValidataSettings::GetPkiType(profileName);
  TOwner provider = DoCreate(pkiType, /*cryptoServer=*/false);
  const auto profile = ChooseProfile(profileName, options);
  std::string& name = provider->fLocation.ProfileName;
  name = profile ? Format("%s%s", TValidataSettings::GetPkiPrefix(pkiType), profile->Name) : std::string(profileName);
  if (options.OnLoad) options.OnLoad(name);
  provider->DoCreateLocal({}, profile.value_or(TValidataProfile()), options);
  return provider;
}

TOwner TValidataCryptoProvider::CreateLocalEx(TPkiType pkiType, std::string_view basePath, std::string_view ldapPath,
                                              const TValidataOpenOptions& options) {
  TOwner provider = DoCreate(pkiType, /*cryptoServer=*/false);
  provider->DoCreateLocal(ToUtf8(basePath), {.LdapPath = ToUtf8(ldapPath)}, options);
  return provider;
}

void TValidataCryptoProvider::DoCreateLocal(std::string basePath, const TValidataProfile& stores,
                                            const TValidataOpenOptions& options) {
  if (basePath.empty() && stores.PSEPath.empty()) {
    fContext.Check(StatusNoProfile, Format("CryptoProvider.CreateLocal('%s')", fLocation.ProfileName));
  }
  if (!basePath.ends_with('/')) basePath += '/';
  fLocation.LocalMode = true;
  fLocation.InitFlags = options.InitFlags;
  fLocation.PSEPath = stores.PSEPath.empty() ? "pse://signed/" + basePath + "local.pse" : stores.PSEPath;
  fLocation.LocalPath = stores.LocalPath.empty() ? "file://" + basePath + "local.gdbm" : stores.LocalPath;
  if (!(options.InitFlags & FLAG_INIT_NOLDAP)) fLocation.LdapPath = stores.LdapPath;

  TLocalParam params{.Size = sizeof params,
                     .Flag = options.InitFlags,
                     .pse = fLocation.PSEPath.c_str(),
                     .LocalStore = fLocation.LocalPath.c_str(),
                     .Ldap = fLocation.LdapPath.c_str()};
  Log(options, "\t\tParams.Size=%d", params.Size);
  Log(options, "\t\tParams.Flag=0x%x", params.Flag);
  Log(options, "\t\tParams.pse=%s", FromUtf8(params.pse));
  Log(options, "\t\tParams.LocalStore=%s", FromUtf8(params.LocalStore));
  Log(options, "\t\tParams.Ldap=%s", FromUtf8(params.Ldap));
  const TStatus status = InitializeLocal(params, options);
  Log(options, InitializeResultLine, status);
  fContext.Check(status, Api().InitializeEx.Name);
  CheckSessionCertificate(options.Capabilities);
}

TStatus TValidataCryptoProvider::InitializeLocal(TLocalParam& params, const TValidataOpenOptions& options) {
  const auto lock = TValidataSettings::Lock();
  const TStatus status = fContext.Open(CRYPT_LOCAL, &params);
  if (fPkiType != TPkiType::pkiMicrosoft || std::ranges::count(StatusNoCsp, status) == 0) return status;

  // The key may be one of the TUMAR CSP, which is there only while its loader stays in the process.
  constexpr const char* TumarLoader = "tumldr.dll";
  if (!dlopen(TumarLoader, RTLD_NOW)) {
    Log(options, "Trying to initialize TUMAR CSP (%s): %s", TumarLoader, FromUtf8(TextOf(dlerror())));
    return status;
  }
  Log(options, InitializeResultLine, status);
  Log(options, "\t\tInitializing TUMAR CSP and retrying...");
  return fContext.Open(CRYPT_LOCAL, &params);
}

TOwner TValidataCryptoProvider::CreateRemote(TPkiType pkiType, std::vector<std::string> servers, std::string_view alias,
                                             uint32_t rpcTimeout, const TValidataOpenOptions& options) {
  TOwner provider = DoCreate(pkiType, /*cryptoServer=*/true);
  provider->fLocation = {
      .CryptoServers = std::move(servers), .CrSrvAlias = std::string(alias), .RPCTimeout = rpcTimeout};
  provider->DoCreateRemote(options);
  return provider;
}

void TValidataCryptoProvider::DoCreateRemote(const TValidataOpenOptions& options) {
  std::vector<std::string> addresses = fLocation.CryptoServers;
  if (addresses.size() > MaxCryptoServers) {
    rsMaxCpServerNum.Raise("TValidataCryptoProvider.CreateRemote", MaxCryptoServers);
  }
  if (options.OnLoad && !addresses.empty()) options.OnLoad(addresses.front());

  std::vector<TText> servers;
  for (std::string& address : addresses) servers.push_back(address.insert(0, "ncacn_ip_tcp:").c_str());
  TCrSrvParam params{.Size = sizeof params,
                     .TimeOut = fLocation.RPCTimeout,
                     .Num = static_cast<uint32_t>(servers.size()),
                     .Servers = servers.data()};
  fContext.Check(fContext.Open(CRYPT_CRSRV, &params), Api().InitializeEx.Name);
  CheckSessionCertificate(options.Capabilities);
}

std::vector<std::string> TValidataCryptoProvider::ParseServerList(std::string_view serverList) {
  std::string blankSeparated(serverList);
  std::ranges::replace(blankSeparated, ',', ' ');
  std::istringstream stream(blankSeparated);
  std::vector<std::string> servers;
  for (std::string server; stream >> std::quoted(server);) servers.push_back(server);
  return servers;
}

void TValidataCryptoProvider::CheckSessionCertificate(TValidataCapabilities wanted) {
  SessionCertificate().Verify(TValidataCertificate::Now(), {}, wanted);
}

TOwner TValidataCryptoProvider::Duplicate() const {
  const TContext context = fContext.Call(Api().DuplicateContext);
  if (!context) rsDupCtxFailed.Raise("DuplicateContext");
  TOwner copy = std::make_unique<TValidataCryptoProviderV6>(fContext.SharedApi(), fPkiType, context);
  copy->fLocation = fLocation;
  return copy;
}

}  // namespace vandrel
