#pragma once

#include <map>

#include <QStringList>

#include "foundation/translation/TextStore.h"

namespace salvent {

/// The built-in transport settings of one engine session.
struct TDefaultTEConfig {
  QString KavrServer = {};
  QString KavrService = {};
  QString KavrBroadcast = {};
  QString KavrPrefBroadcast = {};
  QString BridgeHosts = {};
  QString BridgeServer = {};
};

/// What a new connection profile starts from, and which outdated addresses are replaced when one is read.
/// All of it is empty until the edition fills it.
struct TDefaultTEConfigManager {
  /// The defaults of a session: from the terminal's INI file, else built in.
  TDefaultTEConfig Resolve(const QString& engineID) const;
  /// The broadcast list without its spaces, or the up-to-date list in place of a legacy one.
  QString UpgradeBroadcast(QString broadcast) const;
  /// The up-to-date host, with the last port given, in place of the legacy list; any other list unchanged.
  QString UpgradeHosts(const QString& hosts) const;

  /// By engine id, such as "TE" and "RE". A test build takes the second.
  std::map<QString, TDefaultTEConfig> Prod, Test;
  QStringList LegacyBroadcasts;
  QString UpToDateBroadcast;
  QString LegacyHosts;  ///< Without ports.
  QString UpToDateHost;
};

TDefaultTEConfigManager& DefaultTEConfig();

/// The sections of the INI file in the program folder that has the program's name. A missing file has none.
TKelmaTranslateSections ReadTerminalIni();

}  // namespace salvent
