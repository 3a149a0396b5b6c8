#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "engine/jobs/ConnectJob.h"
#include "libvandrel/common/vandrel.h"
#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

class TQelClient;

/// How safe a connection looks to the user.
enum class TConnectionStatus { csError, csReconnecting, csNotSecure, csSecure, csSecureErrors };
using enum TConnectionStatus;

/// Where an engine session is connected and how safely: the server's name, the state with its icon and colour, and
/// the way to the certificates. It follows its session at every update of its form's actions.
class TfrmConnectionInfo : public TfrBase {
  Q_OBJECT

public:
  explicit TfrmConnectionInfo(QWidget* owner = nullptr);

  /// Binds the frame to the session; null unbinds it.
  void Init(TQelClient* client);
  void UpdateInfo();
  void UpdateActions() override;

  TConnectionStatus Status() const { return fSecureConnect; }
  QString StateText() const { return SecureHint->toPlainText(); }
  /// A taller state text, for a dialog that has the room.
  void SetHintLines(int lines);

protected:
  void Loaded() override;

private:
  QString StatusPrompt(int index) const;

  QLabel* SecureIcon = Add<QLabel>("SecureIcon");
  QLabel* ServerName = Add<QLabel>("ServerName", "%s is temporarily unavailable");
  QPlainTextEdit* SecureHint = Add<QPlainTextEdit>("SecureHint");
  QPushButton* ShowCerts = Add<QPushButton>("ShowCerts", "&Show Certificates...");
  QLabel* SecondaryNotConfigured = Add<QLabel>("SecondaryNotConfigured", "Connection is not configured");
  QLabel* UsingDigitalSignature = Add<QLabel>("UsingDigitalSignature", "digitally signed");

  TQelClient* fTradeEngine = nullptr;
  TConnectionStatus fSecureConnect = csError;
  bool fDigitalSignature = false;
  bool fIconShown = false;
  QStringList fStatusPrompts;
  QString sUnknownServer;
};

/// The line of the frame's state texts for the state: 0 "No connection" to 6 "Server certificate is expired".
int StatusPromptIndex(TConnectionStatus status, TKelmaChannelStatus channel);

/// The server's name in the statistics, or the engine's own name when they give none.
QString ServerNameOf(const TQELConnStats& stats);

}  // namespace salvent
