#include "ui/shell/session/Connecting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "foundation/utils/Utils.h"
#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "platform/Text.h"
#include "settings/Edition.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "ui/framework/about/FileVersionInfo.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/dialogs/LogonDialog.h"
#include "ui/shell/session/SessionFlow.h"
#include "ui/shell/session/Snapshots.h"

namespace salvent {
namespace {

constexpr TText InvalidUserId{"InvalidUserId",
                              "User ID \"%s\" is not valid: a user ID holds no \"/\", \"\\\" or \"..\". Type the user "
                              "ID that the exchange gave you."};
constexpr TText UnknownConnectionType{"UnknownConnectionType", "Unknown connection type"};

constexpr std::array KnownInterfacePrefixes = {u"IFC_Trade", u"IFC_Analyt", u"IFC_Clear", u"IFC_Invest", u"IFC_Risk"};

/// The "name=value" lines of one section of an INI file, as they stand; none when there is no such file or section.
QStringList ReadIniSection(const QString& fileName, const QString& section) {
  QByteArray text;
  try {
    text = ReadFile(fileName);
  } catch (const EStreamError&) {
    return {};
  }
  QStringList lines;
  bool inSection = false;
  for (const QString& raw : SplitLines(QString::fromUtf8(text))) {
    const QString line = raw.trimmed();
    if (line.startsWith('[') && line.endsWith(']')) {
      inSection = SameText(QStringView(line).sliced(1, line.size() - 2).trimmed(), section);
    } else if (inSection && !line.isEmpty() && !line.startsWith(';') && line.contains('=')) {
      lines << NameOf(line).trimmed() + '=' + ValueOf(line);
    }
  }
  return lines;
}

/// Sets the overrides of one session from its settings; without any, it takes the principal's addresses.
void RegisterSessionParams(TQelClient& client, TVandrelDllType kind, const TTESessionConfig* settings) {
  for (const char* name : {"Server", "Service", "Broadcast", "PrefBroadcast", "Host", "Server"})
    client.RegisterConnectParam(name, {});
  if (!settings) return;
  if (kind == dllLocal) {
    client.RegisterConnectParam("Server", settings->KAVR.Server());
    client.RegisterConnectParam("Service", settings->KAVR.Service());
    client.RegisterConnectParam("Broadcast", settings->KAVR.Broadcast());
    client.RegisterConnectParam("PrefBroadcast", settings->KAVR.PrefBroadcast());
  } else {
    client.RegisterConnectParam("Host", settings->Bridge.Hosts());
    client.RegisterConnectParam("Server", settings->Bridge.Server());
  }
}

bool HoldsPath(const QString& userId) {
  return userId.contains('/') || userId.contains('\\') || userId.contains("..");
}

}  // namespace

QString GetVersionedInterfaceName(const QString& baseName, int version, const QString& suffix) {
  if (version < 0) return baseName;
  QString result = baseName + QString::number(version);
  for (const auto prefix : KnownInterfacePrefixes) {
    if (StartsText(prefix, baseName)) {
      result = QString::fromUtf16(prefix) + QString::number(version);
      break;
    }
  }
  return result == baseName ? result : result + suffix;
}

TConnecting::TConnecting(TfmBaseMain& main)
    : TShellModule(main),
      SettingsFileName(QFileInfo(QCoreApplication::applicationFilePath()).path() + '/' +
                       QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".ini") {
  Command(
      "Connect", {.caption = "&Login...", .category = "Session", .image = imgLogin}, [this] { ConnectExecute(); },
      [this](TAction& action) {
        action.setEnabled(UlmarManager().State() == kcsDisconnected && !Main.Session.OfflineMode);
      });
  Command(
      "Disconnect", {.caption = "L&ogout", .category = "Session", .image = imgLogout}, [this] { Disconnect(); },
      [this](TAction& action) {
        const TQelClient& principal = UlmarManager().Principal();
        action.setEnabled((principal.State() == kcsConnected && principal.ConnectAttempted() &&
                           Main.Session.InitState == isInitialized) ||
                          Main.Session.OfflineMode);
      });
}

void TConnecting::Disconnect() {
  if (UlmarManager().State() == kcsConnected) {
    UlmarManager().Disconnect();
  } else {
    Main.Module<TSessionFlow>().CloseOfflineMode();
  }
}

std::vector<TModalResult> TConnecting::MsgDlgButtons() const {
  if (Main.Session.LoggingTurnedOn) return {mrClose, mrOk};
  return {mrClose};
}

void TConnecting::ConnectExecute() {
  if (Main.LanguageChangeCausesRestart()) return;
  const QPointer<TdlgBaseLogon> dialog = LogonDialog(true);
  const auto reset = qScopeGuard([&dialog] {
    if (dialog) dialog->SetModalResult(mrNone);
  });
  if (dialog->ModalResult() != mrOk && dialog->ShowModal() != mrOk) return;
  // A job may have ended inside the dialog.
  if (!dialog || UlmarManager().State() != kcsDisconnected || Main.Session.OfflineMode) return;

  const QString userId = dialog->UserID();
  if (HoldsPath(userId)) {
    MessageDlg(&Main, InvalidUserId(userId), mtError, {mrClose});
    Main.ShowLogonDialog();
    return;
  }
  TTEGlobals& globals = Settings().Globals();
  globals.LastUser = userId;
  if (TTEConnection* profile = dialog->SelectedProfile()) globals.Connections().SetCurrent(*profile);
  const TTEConnection& profile = globals.Connections().Current();
  Main.Session.LastUsedLayout = !dialog->NoLayoutChecked();

  auto* teDialog = qobject_cast<TdlgTELogon*>(dialog.data());
  Main.Session.LoggingTurnedOn = teDialog && teDialog->LoggingChecked();
  QStringList params = ConnectParams(profile, userId, dialog->Password());
  dialog->ForgetPassword();
  Main.SetupConnectParams(params);

  Main.Session.LastRefreshErrorTime = 0;
  Main.Session.OfflinePath = teDialog ? teDialog->TakeOfflinePath() : QString();
  if (Main.Module<TSnapshots>().CheckSessionSnapshot(userId, Main.Session.OfflinePath)) {
    Main.Session.WantOffline = true;
    globals.OfflineDir = QFileInfo(Main.Session.OfflinePath).path();
  } else {
    Main.Session.WantOffline = false;
    Main.Session.OfflinePath.clear();
  }
  ReplaceParam(params, "OfflinePath", Main.Session.OfflinePath);

  UlmarManager().Connect(profile.Kind, profile.Name, params, !dialog->NoCacheChecked());
}

QStringList TConnecting::ConnectParams(const TTEConnection& profile, const QString& userId, const QString& password) {
  const TVandrelDllType kind = profile.Kind;
  QStringList params = ReadIniSection(SettingsFileName, kind == dllLocal ? "KAVR" : "GATE");
  ReplaceParam(params, "Accept", "NewStructure,AutoUpdate,CompactTraffic");
  if (GetValue(params, "PacketSize").isEmpty()) params << "PacketSize=60000";
  AppendParam(params, "Transport", "Corvel");
  AppendParam(params, "JumboSize", "2");
  ReplaceParam(params, "IfaceName", {});
  ReplaceParam(params, "Interface", InterfaceID(IfaceTE));

  TSessionState& session = Main.Session;
  if (session.LoggingTurnedOn) ReplaceParam(params, "Logging", "4,2");
  AppendParam(params, "Logging", "0,0");
  session.LoggingTurnedOn = GetValue(params, "Logging") != "0,0";
  AppendParam(params, "LogFolder", Settings().UserPath(Settings().GetAppDataFolder(upfLocal), userId));
  QString folder = GetValue(params, "LogFolder");
  if (folder.isEmpty()) folder = MainExecutablePath();
  session.LoggingFolder = WithTrailingSlash(QDir::cleanPath(QDir::current().absoluteFilePath(folder)));
  ReplaceParam(params, "LogFolder", session.LoggingFolder);
  if (MultiConnectSupport || UlmarManager().HasAuxiliaryConnects()) ReplaceParam(params, "LogPrefix", "TE_");
  if (session.LoggingTurnedOn) QDir().mkpath(session.LoggingFolder);

  RegisterSecondaryParams(profile);
  if (MultiConnectSupport) {
    UlmarManager()
        .RegisterConnectParam("Interface", InterfaceID(IfaceRE))
        .RegisterConnectParam("Password", {})
        .RegisterConnectParam("LogPrefix", "RE_");
  }

  switch (kind) {
    case dllLocal: {
      const TKelmaKavrConfig& kavr = profile.Ulmar.KAVR;
      ReplaceParam(params, "Server", kavr.Server(), true);
      ReplaceParam(params, "Service", kavr.Service(), true);
      ReplaceParam(params, "Broadcast", kavr.Broadcast());
      ReplaceParam(params, "PrefBroadcast", kavr.PrefBroadcast());
      ReplaceParam(params, "CacheFolder", Settings().GetAppDataFolder(upfLocal) + "IfaceCache");
      if (session.LoggingTurnedOn) ReplaceParam(params, "LogLevel", "30");
      kavr.CryptoConfig().Exec(params);
      break;
    }
    case dllBridge: {
      const TKelmaBridgeConfig& bridge = profile.Ulmar.Bridge;
      ReplaceParam(params, "Host", bridge.Hosts(), true);
      ReplaceParam(params, "Server", bridge.Server(), true);
      bridge.CryptoConfig().Exec(params);
      AppendParam(params, "Timeout", "60000");
      break;
    }
    default: throw Exception(UnknownConnectionType());
  }

  ReplaceParam(params, "UserId", userId, true);
  ReplaceParam(params, "Password", password, true);
  ReplaceParam(params, "Feedback",
               Format("%s %s x64", GetStringFileInfo(viProductName), GetStringFileInfo(viProductVersion)));
  ReplaceParam(params, "Language", Translator().Language());
  if (!Main.Options.SoftwareID.isEmpty()) ReplaceParam(params, "SoftwareID", Main.Options.SoftwareID);
  return params;
}

QString TConnecting::Encryption(const TTEConnection& profile) const {
  QStringList params = ReadIniSection(SettingsFileName, profile.Kind == dllLocal ? "KAVR" : "GATE");
  profile.Ulmar.Transport(profile.Kind).CryptoConfig().Exec(params);
  return GetParam(params, "Encrypt");
}

QString TConnecting::InterfaceID(TIfaceType type) const {
  const TShellOptions& options = Main.Options;
  const bool trading = type == IfaceTE;
  const QString given = trading ? TdlgTELogon::InterfaceID() : TdlgTELogon::RiskIfaceID();
  if (LogonDialog(false) && !given.isEmpty()) return given;

  const QString& base = trading ? options.InterfaceID : options.RiskIfaceID;
  const int version = trading ? options.InterfaceVersion : options.RiskIfaceVersion;
  const int previous = trading ? options.PrevInterfaceVersion : options.PrevRiskIfaceVersion;
  const QString suffix = trading ? QString() : QString("R");
  QString id = GetVersionedInterfaceName(base, version, suffix);
  if (previous > 0 && TestVersionTerminal()) id += ',' + GetVersionedInterfaceName(base, previous, suffix);
  return id;
}

void TConnecting::RegisterSecondaryParams(const TTEConnection& profile) {
  TUlmarManager& manager = UlmarManager();
  for (TQelClient* client : manager.Sessions()) {
    if (client == &manager.Principal()) continue;
    if (client == &manager.Secondary()) {
      if (MultiConnectSupport) RegisterSessionParams(*client, profile.Kind, &profile.Risk);
      continue;
    }
    TTESessionConfig& settings = const_cast<TTEConnection&>(profile).Session(client->ID());
    RegisterSessionParams(*client, profile.Kind, settings.Enabled ? &settings : nullptr);
  }
}

}  // namespace salvent
