#include "plugins/base/EditionPlugins.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

#include "foundation/utils/Utils.h"
#include "platform/CommandLine.h"
#include "platform/Format.h"
#include "plugins/algo/AlgoModule.h"
#include "plugins/rfs/RfsModule.h"
#include "settings/Edition.h"
#include "settings/Settings.h"

namespace salvent {

TPluginCredentials TPluginCredentials::Load(const QString& fileName, bool testVersion) {
  QSettings file(fileName, QSettings::IniFormat);
  file.beginGroup(testVersion ? "Test" : "Production");
  const auto value = [&](const char* key) { return file.value(key).toString(); };
  return {.GatewayClientID = value("GatewayClientID"),
          .GatewayClientSecret = value("GatewayClientSecret"),
          .CAClientID = value("CAClientID"),
          .CAClientSecret = value("CAClientSecret"),
          .ChatClientID = value("ChatClientID"),
          .ChatClientSecret = value("ChatClientSecret"),
          .ClearingGrantType = value("ClearingGrantType")};
}

const TPluginCredentials& TPluginCredentials::Installed() {
  static const TPluginCredentials installed =
      Load(MainExecutablePath() + "PluginCredentials.ini", TestVersionTerminal());
  return installed;
}

bool TKLZFeatureFlag::UseGravitee() {
  static const bool gateway = !FindCmdLineSwitch("KLZCA");
  return gateway;
}

QString TKLZFeatureFlag::ClientID(const TPluginCredentials& credentials) {
  return UseGravitee() ? credentials.GatewayClientID : credentials.CAClientID;
}

QString TKLZFeatureFlag::ClientSecret(const TPluginCredentials& credentials) {
  return UseGravitee() ? credentials.GatewayClientSecret : credentials.CAClientSecret;
}

QString PluginSettingsText(const QString& grantType, const QString& clientID, const QString& clientSecret) {
  // The writer quotes and escapes a string only inside an array: ["text"].
  const auto quoted = [](const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.sliced(1, array.size() - 2));
  };
  // A package reads the members without the braces of an object, in this order.
  QStringList members;
  for (const auto& [name, value] :
       {std::pair{"GrantType", grantType}, std::pair{"ClientID", clientID}, std::pair{"ClientSecret", clientSecret}})
    members << quoted(name) + ": " + quoted(value);
  return members.join(", ");
}

TCxPluginManager::TCxPluginManager() = default;
TCxPluginManager::~TCxPluginManager() = default;

void TCxPluginManager::Prepare() {
  TPluginManager::Prepare();
  if (!SupportedMarketTypes.Has(mktClearing)) fAlgo.reset(Create<TmdlAlgo>());
  AddKnownPlugin("qraAlgo.bpl");
  if (!SupportedMarketTypes.Has(mktClearing)) fRfs.reset(Create<TmdlRFS>());
  AddKnownPlugin("qraRFS.bpl");
  for (const char* name : {"qraKLZ.bpl", "qraOPVA.bpl", "qraChat.bpl"}) AddKnownPlugin(name);
}

void TCxPluginManager::Setup() {
  TPluginManager::Setup();
  const TPluginCredentials& credentials = TPluginCredentials::Installed();
  PluginSetup("KLZPlugin", PluginSettingsText(credentials.ClearingGrantType, TKLZFeatureFlag::ClientID(),
                                              TKLZFeatureFlag::ClientSecret()));
  PluginSetup("OPVPlugin", QString());
  PluginSetup("ChatPlugin", PluginSettingsText("password", credentials.ChatClientID, credentials.ChatClientSecret));
}

}  // namespace salvent
