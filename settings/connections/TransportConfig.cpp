#include "settings/connections/TransportConfig.h"

#include "foundation/xml/XmlUtils.h"
#include "settings/connections/TransportDefaults.h"

namespace salvent {

TKelmaConnectionConfig::TKelmaConnectionConfig()
    : fCrypto(CryptoConfigClass ? CryptoConfigClass() : std::make_unique<TCryptoConfig>()) {}

TKelmaConnectionConfig& TKelmaConnectionConfig::operator=(const TKelmaConnectionConfig& source) {
  fConfigured = source.fConfigured;
  fCrypto = source.fCrypto->Clone();
  return *this;
}

void TKelmaConnectionConfig::Load(const TXmlNode& element) {
  if (!element) return;
  fConfigured = true;
  fCrypto->Load(element);
  LoadValues(element);
}

void TKelmaConnectionConfig::Save(const TXmlNode& element) const {
  fCrypto->Save(element);
  SaveValues(element);
}

TKelmaKavrConfig::TKelmaKavrConfig(const TDefaultTEConfig& defaults)
    : fServer(defaults.KavrServer),
      fService(defaults.KavrService),
      fBroadcast(defaults.KavrBroadcast),
      fPrefBroadcast(defaults.KavrPrefBroadcast) {}

void TKelmaKavrConfig::LoadValues(const TXmlNode& element) {
  fBroadcast = DefaultTEConfig().UpgradeBroadcast(GetChildText(element, "broadcast", fBroadcast));
  fPrefBroadcast = GetChildText(element, "prefbroadcast", fPrefBroadcast);
  fServer = GetChildText(element, "server", fServer);
  fService = GetChildText(element, "service", fService);
}

void TKelmaKavrConfig::SaveValues(const TXmlNode& element) const {
  SetChildValue(element, "broadcast", fBroadcast);
  if (!fPrefBroadcast.isEmpty()) SetChildValue(element, "prefbroadcast", fPrefBroadcast);
  SetChildValue(element, "server", fServer);
  SetChildValue(element, "service", fService);
}

TKelmaBridgeConfig::TKelmaBridgeConfig(const TDefaultTEConfig& defaults)
    : fHosts(defaults.BridgeHosts), fServer(defaults.BridgeServer) {}

void TKelmaBridgeConfig::LoadValues(const TXmlNode& element) {
  fHosts = DefaultTEConfig().UpgradeHosts(GetChildText(element, "hosts", fHosts));
  fServer = GetChildText(element, "server", fServer);
  fConfirmConnection = element.GetBoolAttr("confirmconnection", true);
}

void TKelmaBridgeConfig::SaveValues(const TXmlNode& element) const {
  SetChildValue(element, "hosts", fHosts);
  SetChildValue(element, "server", fServer);
  if (!fConfirmConnection) element.SetBoolAttr("confirmconnection", false);
}

TTESessionConfig::TTESessionConfig(const QString& engineID) : TTESessionConfig(DefaultTEConfig().Resolve(engineID)) {}

const TKelmaConnectionConfig& TTESessionConfig::Transport(TVandrelDllType kind) const {
  if (kind == dllLocal) return KAVR;
  return Bridge;
}

void TTESessionConfig::Load(const TXmlNode& element) {
  KAVR.Load(element.Child("kavr"));
  Bridge.Load(element.Child("bridge"));
}

}  // namespace salvent
