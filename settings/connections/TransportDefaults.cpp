#include "settings/connections/TransportDefaults.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "platform/Clock.h"
#include "platform/CodePages.h"
#include "platform/Streams.h"
#include "settings/Settings.h"

namespace salvent {

TDefaultTEConfig TDefaultTEConfigManager::Resolve(const QString& engineID) const {
  const auto& byEngine = TestVersionTerminal() ? Test : Prod;
  const TDefaultTEConfig builtIn = byEngine.contains(engineID) ? byEngine.at(engineID) : TDefaultTEConfig();
  const TKelmaTranslateSections ini = ReadTerminalIni();
  const QString section = SameText(engineID, "TE") ? "KAVR" : "KAVR-" + engineID;
  return {.KavrServer = ini.ReadString(section, "Server", builtIn.KavrServer),
          .KavrService = ini.ReadString(section, "Service", builtIn.KavrService),
          .KavrBroadcast = ini.ReadString(section, "Broadcast", UpgradeBroadcast(builtIn.KavrBroadcast)),
          .KavrPrefBroadcast = ini.ReadString(section, "PrefBroadcast", builtIn.KavrPrefBroadcast),
          .BridgeHosts = ini.ReadString(section, "Host", UpgradeHosts(builtIn.BridgeHosts)),
          .BridgeServer = ini.ReadString(section, "Server", builtIn.BridgeServer)};
}

QString TDefaultTEConfigManager::UpgradeBroadcast(QString broadcast) const {
  broadcast.remove(' ');
  return LegacyBroadcasts.contains(broadcast) && Today() >= EncodeDate(2016, 9, 12) ? UpToDateBroadcast : broadcast;
}

QString TDefaultTEConfigManager::UpgradeHosts(const QString& hosts) const {
  QStringList addresses = hosts.split(',');
  QString port;
  for (QString& address : addresses) {
    const qsizetype colon = address.indexOf(':');
    if (colon < 0) continue;
    port = address.mid(colon);
    address.truncate(colon);
  }
  return !LegacyHosts.isEmpty() && addresses.join(',') == LegacyHosts ? UpToDateHost + port : hosts;
}

TDefaultTEConfigManager& DefaultTEConfig() {
  static TDefaultTEConfigManager defaults;
  return defaults;
}

TKelmaTranslateSections ReadTerminalIni() {
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  const QFileInfo file(Settings().ProgramFolder() + program + ".ini");
  TKelmaTranslateSections sections;
  if (file.isFile() && file.isReadable()) sections.SetStrings(DecodeText(ReadFile(file.filePath())));
  return sections;
}

}  // namespace salvent
