#pragma once

#include <QCheckBox>
#include <QTabBar>
#include <QTimer>

#include "platform/FlagSet.h"
#include "ui/shell/dialogs/ConnectionInfoFrame.h"
#include "ui/shell/dialogs/MoreOptionsDialog.h"

namespace salvent {

class TQelClient;

enum class TServerInfoOption { sioConfirmMode, sioMultipleConnections, sioDontAskEnabled };
using enum TServerInfoOption;
using TServerInfoOptions = FlagSet<TServerInfoOption>;

/// How each engine session is connected, with its traffic; or, modally, the question whether to go on with a gateway
/// connection that was just made.
class TdlgServerInfo : public TdlgBaseMoreOptions {
  Q_OBJECT

public:
  explicit TdlgServerInfo(QObject* owner = nullptr);

  /// In the confirmation mode shows the dialog modally and returns its result; otherwise shows it and returns mrNone.
  TModalResult Display(TQelClient& client, TServerInfoOptions options);
  TQelClient* TradeEngine() const { return fTradeEngine; }
  bool DontAskChecked() const { return DontAsk->isChecked(); }

  bool SavePosition() const override;
  bool CanWorkOffline() const override { return true; }
  void UpdateActions() override;

protected:
  void DoShow() override;
  void DoClose(TCloseAction& action) override;

private:
  void SetOptions(TServerInfoOptions options);
  void SetTradeEngine(TQelClient* client);
  /// Whether the chosen session is established, or why it is not.
  void ShowSessionState();
  void UpdateInfo();
  void ConnSetupClick();

  QTabBar* Sessions = Add<QTabBar>("Sessions");
  QWidget* MsgPanel = Add<QWidget>("MsgPanel");
  QLabel* WarningMsg = Add<QLabel>("WarningMsg",
                                   "You're about to connect through public network. The connection can be not safe. "
                                   "Are you sure to start session on the specified server?");
  QLabel* BridgeMsg = Add<QLabel>("BridgeMsg", "Connection through public network established with the server:");
  QLabel* KavrMsg = Add<QLabel>("KavrMsg", "Connection through private network established with the server:");
  QLabel* RefusedMsg = Add<QLabel>("RefusedMsg", "There is no connection to this system. Its last answer was:");
  TfrmConnectionInfo* frmConnInfo = Add<TfrmConnectionInfo>("frmConnInfo");
  QPushButton* btnConnSetup = AddButton("btnConnSetup", "Setup Connection...");
  QLabel* ServerIp = Add<QLabel>("ServerIp", "Server address:");
  QLabel* lbServerIp = Add<QLabel>("lbServerIp", "-");
  QLabel* BytesSent = Add<QLabel>("BytesSent", "Bytes sent:");
  QLabel* lbBytesSent = Add<QLabel>("lbBytesSent", "-");
  QLabel* BytesRead = Add<QLabel>("BytesRead", "Bytes received:");
  QLabel* lbBytesRead = Add<QLabel>("lbBytesRead", "-");
  QLabel* ConnectionTime = Add<QLabel>("ConnectionTime", "Connection time:");
  QLabel* lbConnectionTime = Add<QLabel>("lbConnectionTime", "-");
  QLabel* UserID = Add<QLabel>("UserID", "User ID:");
  QLabel* lbUserID = Add<QLabel>("lbUserID", "-");
  QLabel* Reconnects = Add<QLabel>("Reconnects", "Reconnect count:");
  QLabel* lbReconnects = Add<QLabel>("lbReconnects", "-");
  QLabel* DllVersion = Add<QLabel>("DllVersion", "vandrel.dll:");
  QLabel* lbDllVersion = Add<QLabel>("lbDllVersion", "-");
  QLabel* TrafficHint = Add<QLabel>("TrafficHint", "* Corvel-traffic is estimated");
  QCheckBox* DontAsk = Add<QCheckBox>("DontAsk", "Don't ask anymore for this server");
  QPushButton* Close = AddButton("Close", "Close", mrCancel);
  QPushButton* ShowLog = AddButton("ShowLog", "Show Log...");
  QTimer* Timer = Add<QTimer>("Timer");

  TQelClient* fTradeEngine = nullptr;
  std::vector<TQelClient*> fTabSessions;
  TServerInfoOptions fOptions{sioMultipleConnections};
};

/// Shows the connection information of the session in the one dialog that is kept for it.
void ShowConnectionInfo(TQelClient& client);
/// Asks whether to go on with a freshly made gateway connection, when its profile wants it asked or the channel
/// isn't safe; true means go on.
bool ConfirmBridgeConnection(TQelClient& client);

}  // namespace salvent
