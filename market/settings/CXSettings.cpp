#include "market/settings/CXSettings.h"

#include "settings/storage/Options.h"

namespace salvent {
namespace {

constexpr char ConfirmationsElement[] = "Confirmations";

std::pair<QString, QString> SecurityOf(const TVynParams& params) {
  return {VarToStr(params.Get("SECBOARD")), VarToStr(params.Get("SECCODE"))};
}

}  // namespace

TCXProfile::TConfirmationOverride TCXProfile::IsConfirmationOverridden(const TVynParams& params) const {
  const auto found = fConfirmations.find(SecurityOf(params));
  if (found == fConfirmations.end()) return coDefault;
  return found->second ? coAlways : coNever;
}

void TCXProfile::OverrideConfirmation(const TVynParams& params, TConfirmationOverride value) {
  if (value == coDefault) {
    fConfirmations.erase(SecurityOf(params));
  } else {
    fConfirmations[SecurityOf(params)] = value == coAlways;
  }
}

void TCXProfile::LoadOptions(const TXmlNode& node) {
  TTEProfile::LoadOptions(node);
  static_cast<TCXOptions&>(*this) = {};
  LoadOptionValues(node, Published());
}

void TCXProfile::SaveOptions(const TXmlNode& node) {
  TTEProfile::SaveOptions(node);
  SaveOptionValues(node, Published());
}

void TCXProfile::LoadMainSettings(const TXmlNode& root) {
  TTEProfile::LoadMainSettings(root);
  fConfirmations.clear();
  for (const TXmlNode& item : root.Child(ConfirmationsElement).Children("Security")) {
    fConfirmations[{item.GetAttr("Board"), item.GetAttr("Code")}] = item.GetBoolAttr("Confirm", true);
  }
}

void TCXProfile::SaveMainSettings(const TXmlNode& root) {
  TTEProfile::SaveMainSettings(root);
  root.RemoveChild(root.Child(ConfirmationsElement));
  for (const auto& [security, confirm] : fConfirmations) {
    const TXmlNode item = root.EnsureChild(ConfirmationsElement).AppendElement("Security");
    item.SetAttr("Board", security.first);
    item.SetAttr("Code", security.second);
    item.SetBoolAttr("Confirm", confirm);
  }
}

TPublished TCXProfile::Published() {
  return {{"CloseOnSuccess", CloseOnSuccess},
          {"ShowQuantityFirst", ShowQuantityFirst},
          {"DualOrderDialogs", DualOrderDialogs},
          {"SeparateNegdeals", SeparateNegdeals},
          {"TurboModeOffTimeout", TurboModeOffTimeout},
          {"TurboModeLockTimeout", TurboModeLockTimeout},
          {"TurboModeWarningFired", TurboModeWarningFired}};
}

void TCXConnection::DeriveRiskConfigFromUlmar() {
  if (Ulmar.KAVR.Configured() && !Risk.KAVR.Configured()) {
    QString server = Ulmar.KAVR.Server();
    server.replace("_GATEWAY", "_RISKGATEWAY").replace("_ENGINE", "_RISKENGINE");
    if (server != Ulmar.KAVR.Server()) Risk.KAVR.SetServer(server);
  }
  if (Ulmar.Bridge.Configured() && !Risk.Bridge.Configured()) Risk.Bridge.SetHosts(Ulmar.Bridge.Hosts());
}

TCXProfile& CXProfile() {
  return dynamic_cast<TCXProfile&>(Settings().Profile());
}

}  // namespace salvent
