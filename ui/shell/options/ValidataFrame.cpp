#include "ui/shell/options/ValidataFrame.h"

#include "libvandrel/common/validata/ValidataSettings.h"
#include "platform/CodePages.h"
#include "platform/Text.h"

namespace salvent {
namespace {

using vandrel::TValidataSettings;

QString EnsureProfileExists(const QString& name) {
  return FromAnsi(TValidataSettings::EnsureProfileExists(ToAnsi(name).toStdString()));
}

/// The library reads a quoted value back without its quotes, so a name with outer blanks or a quote is quoted.
QString QuotedProfileName(const QString& name) {
  return name.contains(u'"') || Trim(name) != name ? QuotedStr(name, u'"') : name;
}

}  // namespace

void TValidataConfig::Load(const TXmlNode& element) {
  const TXmlNode validata = element.Child("validata");
  ProfileName = validata ? validata.GetAttr("profilename") : QString();
  NoLdap = validata ? validata.GetBoolAttr("noldap", true) : true;
  NoCRLUpdate = validata && validata.GetBoolAttr("nocrlupdate", false);
  Secure = element.GetBoolAttr("secure", true);
  Provider = element.GetAttr("encrypt");
}

void TValidataConfig::Save(const TXmlNode& element) const {
  if (!ProfileName.isEmpty()) {
    const TXmlNode validata = element.EnsureChild("validata");
    validata.SetAttr("profilename", ProfileName);
    if (!NoLdap) validata.SetBoolAttr("noldap", false);
    if (NoCRLUpdate) validata.SetBoolAttr("nocrlupdate", true);
  }
  if (!Secure) element.SetBoolAttr("secure", false);
  if (!Provider.isEmpty()) element.SetAttr("encrypt", Provider);
}

void TValidataConfig::Exec(QStringList& params) const {
  const QString profile = EnsureProfileExists(ProfileName);
  ReplaceParam(params, "Signing.ProfileName", profile.isEmpty() ? QString() : QuotedProfileName(profile));
  ReplaceParam(params, "Signing", profile.isEmpty() ? QString() : QString("Validata"));
  ReplaceParam(params, "Signing.InitFlags",
               profile.isEmpty() ? QString() : QString::number((NoLdap ? 4 : 0) + (NoCRLUpdate ? 1 : 0)));
  if (!Secure) return ReplaceParam(params, "Encrypt", {}, true);
  // A provider that the settings file names is stricter than taking whatever the server offers: it stays.
  const QString named = GetParam(params, "Encrypt");
  if (named.isEmpty() || named.compare("Any", Qt::CaseInsensitive) == 0) {
    ReplaceParam(params, "Encrypt", Provider.isEmpty() ? QString("Any") : Provider);
  }
}

TfrmValidata::TfrmValidata(QWidget* owner) : TfrBase(owner) {
  for (const std::string& name : TValidataSettings::GetProfiles()) lbProfile->addItem(FromAnsi(name));
  lbProfile->setMinimumContentsLength(16);
  lbProfile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  SetLayout(Column{Row{cbUseValidata, Grow(lbProfile)}, Indent(cbLdap), Indent(cbNoCRLUpdate), cbSecure});
  WhenClicked(cbUseValidata, &TfrmValidata::UseValidataClicked);
}

void TfrmValidata::Load(const TCryptoConfig& settings) {
  const auto* config = dynamic_cast<const TValidataConfig*>(&settings);
  if (!config) return;
  cbUseValidata->setEnabled(lbProfile->count() > 0);
  const QString profile = EnsureProfileExists(config->ProfileName);
  lbProfile->setCurrentIndex(profile.isEmpty() ? -1 : lbProfile->findText(profile, Qt::MatchFixedString));
  const bool used = lbProfile->currentIndex() >= 0;
  cbUseValidata->setChecked(used);
  cbLdap->setChecked(used && !config->NoLdap);
  cbNoCRLUpdate->setChecked(used && config->NoCRLUpdate);
  UseValidataClicked();
  cbSecure->setChecked(config->Secure);
}

void TfrmValidata::Save(TCryptoConfig& settings) {
  auto* config = dynamic_cast<TValidataConfig*>(&settings);
  if (!config) return;
  const bool used = cbUseValidata->isChecked() && lbProfile->currentIndex() >= 0;
  config->ProfileName = used ? lbProfile->currentText() : QString();
  config->NoLdap = used && !cbLdap->isChecked();
  config->NoCRLUpdate = used && cbNoCRLUpdate->isChecked();
  config->Secure = cbSecure->isChecked();
}

/// While a profile signs the connection, its channel is encrypted as well: the secure box is then checked and locked.
void TfrmValidata::UseValidataClicked() {
  const bool used = cbUseValidata->isChecked();
  lbProfile->setEnabled(used);
  for (QCheckBox* box : {cbLdap, cbNoCRLUpdate}) {
    box->setEnabled(used);
    if (!used) box->setChecked(false);
  }
  if (!used) lbProfile->setCurrentIndex(-1);
  if (used && lbProfile->currentIndex() < 0 && lbProfile->count() > 0) lbProfile->setCurrentIndex(0);
  cbSecure->setEnabled(!used);
  if (used) cbSecure->setChecked(true);
}

void RegisterCryptoSettings() {
  CryptoConfigClass = []() -> std::unique_ptr<TCryptoConfig> { return std::make_unique<TValidataConfig>(); };
  CryptoConfigFrameClass = &ClassOf<TfrmValidata>();
  CryptoConfigEnabledDll = {dllBridge};
}

}  // namespace salvent
