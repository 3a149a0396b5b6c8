#include "ui/shell/dialogs/ServerInfoDialog.h"

#include "engine/UlmarManager.h"
#include "foundation/utils/Utils.h"
#include "platform/DateTime.h"
#include "platform/Text.h"
#include "settings/Edition.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr int TimerMs = 1000;
constexpr QRgb HintColor = 0xFF808080;
/// Room for a refusal: the system's words and what to do.
constexpr int HintLines = 4;

QPointer<TdlgServerInfo> gDialog;
bool gExpanded = false;

TUlmarManager& UlmarManager() {
  return *TUlmarManager::Instance();
}

TAction* PreferencesAction() {
  TfmBaseMain* main = TfmBaseMain::MainForm();
  return main ? main->FindAction("Preferences") : nullptr;
}

bool UsableStats(TQELResult result) {
  return result == QEL_OK || result == QEL_CONNREJECTED || result == QEL_INVALIDCONNECT || result == QEL_TSUNAVAIL;
}

}  // namespace

TdlgServerInfo::TdlgServerInfo(QObject* owner) : TdlgBaseMoreOptions(owner) {
  SetCaption("Connection Confirmation|Connection Information");
  Ok->setText("Connect");
  SetCancelButton(Close);
  frmConnInfo->SetHintLines(HintLines);
  for (QLabel* message : {WarningMsg, BridgeMsg, KavrMsg, RefusedMsg}) message->setWordWrap(true);
  MsgPanel->setAutoFillBackground(true);
  QPalette palette = MsgPanel->palette();
  palette.setColor(QPalette::Window, Qt::white);
  MsgPanel->setPalette(palette);
  InstallLayout(MsgPanel, Column{MinWidth(WarningMsg, 56), BridgeMsg, KavrMsg, RefusedMsg}, FormMargin);
  ShowLog->hide();
  Timer->setInterval(TimerMs);

  for (TQelClient* client : UlmarManager().Sessions()) {
    Sessions->addTab(client->Name());
    fTabSessions.push_back(client);
  }
  if (!MultiConnectSupport && fTabSessions.size() > 1) {
    const int dropped = SupportedMarketTypes.Has(mktClearing) ? 0 : 1;
    Sessions->removeTab(dropped);
    fTabSessions.erase(fTabSessions.begin() + dropped);
  }

  SetContent(Column{Sessions, MsgPanel, frmConnInfo, Buttons{btnConnSetup, Stretch()}, DontAsk},
             Column{Grid{{ServerIp, lbServerIp, BytesSent, lbBytesSent},
                         {ConnectionTime, lbConnectionTime, BytesRead, lbBytesRead},
                         {UserID, lbUserID, Reconnects, lbReconnects},
                         {DllVersion, Span(lbDllVersion, 3)}},
                    TrafficHint},
             nullptr, {ShowLog, Ok, Cancel, Close});
  SetTextColor(TrafficHint, QColor::fromRgba(HintColor));
  QFont small = TrafficHint->font();
  small.setPointSizeF(small.pointSizeF() - 1);
  TrafficHint->setFont(small);

  On(Sessions, &QTabBar::currentChanged, [this](int index) {
    if (index >= 0 && index < static_cast<int>(fTabSessions.size())) SetTradeEngine(fTabSessions[index]);
  });
  On(Timer, &QTimer::timeout, [this] { UpdateInfo(); });
  WhenClicked(ShowLog, [] { UlmarManager().OpenLoggingFolder(); });
  WhenClicked(btnConnSetup, &TdlgServerInfo::ConnSetupClick);
  WhenClicked(OptionsButton, [this] { UpdateInfo(); });
  Timer->start();
}

bool TdlgServerInfo::SavePosition() const {
  return gDialog == this;
}

TModalResult TdlgServerInfo::Display(TQelClient& client, TServerInfoOptions options) {
  SetOptions(options);
  SetTradeEngine(&client);
  if (fOptions.Has(sioConfirmMode)) return ShowModal();
  Show();
  return mrNone;
}

void TdlgServerInfo::SetOptions(TServerInfoOptions options) {
  fOptions = options;
  Sessions->setVisible(options.Has(sioMultipleConnections));
}

void TdlgServerInfo::SetTradeEngine(TQelClient* client) {
  if (client == fTradeEngine) return;
  fTradeEngine = client;
  const auto found = std::ranges::find(fTabSessions, client);
  if (found != fTabSessions.end()) Sessions->setCurrentIndex(static_cast<int>(found - fTabSessions.begin()));
  frmConnInfo->Init(client);
  ShowSessionState();
  UpdateInfo();
}

/// A session without its connection, as that of a system that refused the logon or one that the profile leaves out, is
/// never said to be established: what the system last answered, if anything, stands under the message.
void TdlgServerInfo::ShowSessionState() {
  const bool confirm = fOptions.Has(sioConfirmMode);
  const bool bridge = fTradeEngine && fTradeEngine->DllKind() == dllBridge;
  const bool connected = !fTradeEngine || fTradeEngine->State() == kcsConnected;
  const bool answered = fTradeEngine && !fTradeEngine->ErrorMessage().isEmpty();
  BridgeMsg->setVisible(!confirm && connected && bridge);
  KavrMsg->setVisible(!confirm && connected && !bridge);
  RefusedMsg->setVisible(!confirm && !connected && answered);
  MsgPanel->setVisible(confirm || connected || answered);
}

void TdlgServerInfo::DoShow() {
  const bool confirm = fOptions.Has(sioConfirmMode);
  SetOptionsHidden(IsModal() || confirm || !gExpanded);
  const QStringList captions = Caption().split('|');
  if (captions.size() == 2) SetCaption(confirm ? captions[0] : captions[1]);
  const bool bridge = fTradeEngine && fTradeEngine->DllKind() == dllBridge;
  WarningMsg->setVisible(confirm);
  ShowSessionState();
  DontAsk->setVisible(fOptions.Has(sioDontAskEnabled));
  OptionsButton->setVisible(!confirm);
  Close->setVisible(!confirm);
  ShowLog->setVisible(!confirm && UlmarManager().LoggingTurnedOn());
  Ok->setVisible(confirm);
  Cancel->setVisible(confirm);
  SetCancelButton(confirm ? Cancel : Close);
  if (confirm) SetDefaultButton(Ok);
  Reconnects->setVisible(bridge);
  lbReconnects->setVisible(bridge);
  TrafficHint->setVisible(!bridge);
  TdlgBaseMoreOptions::DoShow();
  UpdateInfo();
}

void TdlgServerInfo::DoClose(TCloseAction& action) {
  TdlgBaseMoreOptions::DoClose(action);
  if (fOptions.Has(sioConfirmMode)) return;
  gExpanded = !OptionsHidden();
  action = caFree;
}

void TdlgServerInfo::UpdateActions() {
  TdlgBaseMoreOptions::UpdateActions();
  if (!fOptions.Has(sioConfirmMode)) ShowSessionState();
  btnConnSetup->setVisible(fTradeEngine && fTradeEngine->State() != kcsConnected && PreferencesAction());
}

void TdlgServerInfo::UpdateInfo() {
  if (!fTradeEngine || OptionsHidden()) return;
  TQELConnStats stats{};
  if (!UsableStats(fTradeEngine->GetConnectionStats(stats, false))) return;
  const std::uint32_t address = stats.ServerIpAddress;
  lbServerIp->setText(address == 0 || address == 0xFFFFFFFF ? QString("-") : IpToStr(address));
  if (fTradeEngine->DllKind() == dllBridge) {
    lbBytesSent->setText(QString::number(stats.SentBytes));
    lbBytesRead->setText(QString::number(stats.RecvBytes));
    lbReconnects->setText(QString::number(stats.ReconnectCount));
  } else {
    // The router's figures count the transport's own traffic, of which these shares are the engine's.
    lbBytesSent->setText(QString::number(stats.SentBytes / 3));
    lbBytesRead->setText(QString::number(stats.RecvBytes / 6));
  }
  lbConnectionTime->setText(TimeToStr(fTradeEngine->Statistics().ConnectionDuration()));
  const QString& version = fTradeEngine->DllVersion();
  lbDllVersion->setText(fTradeEngine->MessageSet() >= 1
                            ? QString("%1 (msgset %2)").arg(version).arg(fTradeEngine->MessageSet())
                            : version);
  lbUserID->setText(fTradeEngine->UserID());
}

void TdlgServerInfo::ConnSetupClick() {
  if (TAction* preferences = PreferencesAction()) preferences->Execute();
}

void ShowConnectionInfo(TQelClient& client) {
  if (!gDialog) gDialog = Create<TdlgServerInfo>(MainForm());
  const TUlmarManager& manager = UlmarManager();
  const bool multiple = manager.MultiConnected() || &client != &manager.Principal();
  gDialog->Display(client, multiple ? TServerInfoOptions{sioMultipleConnections} : TServerInfoOptions{});
}

bool ConfirmBridgeConnection(TQelClient& client) {
  if (client.DllKind() != dllBridge) return true;
  const TKelmaChannelStatus channel = client.ChannelStatus();
  const bool problems = GetParam(client.ConnectParams(), "Encrypt").isEmpty()
                            ? channel != kchSecure && channel != kchNotSecure
                            : channel != kchSecure;
  TTEConnection* profile = Settings().Globals().Connections().Find(client.ProfileName());
  const bool asked = profile && profile->Ulmar.Bridge.ConfirmConnection();
  if (!asked && !problems) return true;

  const TOwned<TdlgServerInfo> dialog(Create<TdlgServerInfo>(MainForm()));
  const TServerInfoOptions options =
      problems ? TServerInfoOptions{sioConfirmMode} : TServerInfoOptions{sioConfirmMode, sioDontAskEnabled};
  const TModalResult answer = dialog->Display(client, options);
  if (!problems && profile && dialog) profile->Ulmar.Bridge.SetConfirmConnection(!dialog->DontAskChecked());
  return answer == mrOk;
}

}  // namespace salvent
