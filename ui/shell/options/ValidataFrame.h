#pragma once

#include <QCheckBox>
#include <QComboBox>

#include "settings/connections/TransportConfig.h"
#include "ui/framework/forms/BaseFrame.h"
#include "ui/shell/options/ConnectionFrame.h"

namespace salvent {

/// Whether a gateway connection is signed with a profile of the GOST crypto provider, and whether its channel is
/// encrypted. It is stored on the transport's element and turns itself into connection parameters.
class TValidataConfig final : public TCryptoConfig {
public:
  std::unique_ptr<TCryptoConfig> Clone() const override { return std::make_unique<TValidataConfig>(*this); }
  void Load(const TXmlNode& element) override;
  /// Writes only what differs from the defaults.
  void Save(const TXmlNode& element) const override;
  void Exec(QStringList& params) const override;
  bool Enabled() const override { return !ProfileName.isEmpty(); }

  /// The provider's profile that signs the connection; empty when the provider isn't used.
  QString ProfileName;
  /// Don't use the provider's LDAP certificate stores.
  bool NoLdap = false;
  /// Don't update the certificate revocation lists automatically.
  bool NoCRLUpdate = false;
  /// Encrypt the channel.
  bool Secure = true;
  /// The encryption provider that a secure channel must use, such as "OpenSSL". Empty takes whatever the server
  /// offers, and so a server that offers none gets a channel in the clear.
  QString Provider;
};

/// Edits a transport's TValidataConfig on the gateway page of a connection profile.
class TfrmValidata : public TfrBase, public ICryptoConfig {
  Q_OBJECT

public:
  explicit TfrmValidata(QWidget* owner = nullptr);

  /// Settings of any other class are ignored.
  void Load(const TCryptoConfig& settings) override;
  void Save(TCryptoConfig& settings) override;

  QCheckBox* cbUseValidata = Add<QCheckBox>("cbUseValidata", "&Authorize connection, \"Validata\" profile:");
  QComboBox* lbProfile = Add<QComboBox>("lbProfile");
  QCheckBox* cbLdap = Add<QCheckBox>("cbLdap", "Use &LDAP certificate stores");
  QCheckBox* cbNoCRLUpdate = Add<QCheckBox>("cbNoCRLUpdate", "Do not update &CRL automatically");
  QCheckBox* cbSecure = Add<QCheckBox>("cbSecure", "S&ecure connection");

private:
  void UseValidataClicked();
};

/// Gives every transport these crypto settings, and the gateway page of the connection profiles their frame.
void RegisterCryptoSettings();

}  // namespace salvent
