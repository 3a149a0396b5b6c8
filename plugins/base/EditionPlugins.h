#pragma once

#include <memory>

#include <QString>

#include "ui/shell/plugins/PluginManager.h"

namespace salvent {

/// The client credentials that the packages of the clearing and chat services log on with. They are the
/// installation's, never the program's: the file "PluginCredentials.ini" beside the program holds them, in the group
/// "Test" for a test-version terminal and "Production" otherwise. None of them is ever logged or shown.
struct TPluginCredentials {
  QString GatewayClientID;
  QString GatewayClientSecret;
  QString CAClientID;
  QString CAClientSecret;
  QString ChatClientID;
  QString ChatClientSecret;
  QString ClearingGrantType;

  /// Absent values are empty.
  static TPluginCredentials Load(const QString& fileName, bool testVersion);
  /// Those of this terminal.
  static const TPluginCredentials& Installed();
};

/// Which credentials the clearing package uses: those of the exchange's API gateway, unless the command line has the
/// switch "KLZCA", which asks for those of the certificate authority. Decided at the first question.
class TKLZFeatureFlag {
public:
  static bool UseGravitee();

  static QString ClientID(const TPluginCredentials& credentials = TPluginCredentials::Installed());
  static QString ClientSecret(const TPluginCredentials& credentials = TPluginCredentials::Installed());
};

/// The text that a clearing or chat package is set up with.
QString PluginSettingsText(const QString& grantType, const QString& clientID, const QString& clientSecret);

class TmdlAlgo;
class TmdlRFS;

/// The edition's plug-in manager: it makes the built-in modules, unless the edition trades on the clearing market,
/// knows the packages that may be loaded, and hands each loaded one its settings.
class TCxPluginManager : public TPluginManager {
public:
  TCxPluginManager();
  ~TCxPluginManager() override;

  /// Null where the edition trades on the clearing market.
  TmdlAlgo* Algo() const { return fAlgo.get(); }
  TmdlRFS* Rfs() const { return fRfs.get(); }

protected:
  void Prepare() override;
  void Setup() override;

private:
  std::unique_ptr<TmdlAlgo> fAlgo;
  std::unique_ptr<TmdlRFS> fRfs;
};

}  // namespace salvent
