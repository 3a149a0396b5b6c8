#include "ui/shell/dialogs/ConnectionInfoFrame.h"

#include "engine/UlmarManager.h"
#include "engine/session/QelClient.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/WordForms.h"
#include "foundation/utils/Utils.h"
#include "settings/Edition.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/dialogs/CertificateDialog.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

constexpr TText TestVersion{"TestVersion", "test version"};
constexpr TText ChannelNotEncrypted{"ChannelNotEncrypted", "not encrypted"};
constexpr TText LogonRefusedTitle{"LogonRefusedTitle", "%s: logon refused"};
constexpr TText LogonRefused{"LogonRefused",
                             "%s. Not tried again until you log on anew: ask the exchange for access, or switch the "
                             "session off with Setup Connection."};
constexpr char DefaultServerName[] = "KELMA Viviva";
constexpr QRgb AlarmColor = 0xFF800000;
constexpr QRgb CalmColor = 0xFF808080;
constexpr int IconSize = 32;

constexpr char StatusPrompts[] =
    "No connection\n"
    "Reconnecting to server...\n"
    "Non-secure connection\n"
    "Secure connection\n"
    "Server certificate is not valid\n"
    "Server certificate is revoked\n"
    "Server certificate is expired";
constexpr int CertificateNotValidPrompt = 4;

constexpr std::array StatusNames = {"csError", "csReconnecting", "csNotSecure", "csSecure", "csSecureErrors"};

QRgb StatusColor(TVandrelDllType kind, TConnectionStatus status) {
  switch (status) {
    case csError:
    case csReconnecting: return AlarmColor;
    case csNotSecure:
    case csSecureErrors: return kind == dllBridge ? AlarmColor : CalmColor;
    case csSecure: return CalmColor;
  }
  return AlarmColor;
}

QIcon StatusIcon(TVandrelDllType kind, TConnectionStatus status) {
  if (kind == dllBridge && status != csError && status != csReconnecting)
    return Images().Icon(status == csSecure ? imgSecure : imgNotSecure);
  switch (status) {
    case csError: return TaskDialogIcon(mtError);
    case csReconnecting:
    case csSecureErrors: return TaskDialogIcon(mtWarning);
    default: return TaskDialogIcon(mtInformation);
  }
}

}  // namespace

int StatusPromptIndex(TConnectionStatus status, TKelmaChannelStatus channel) {
  if (status != csSecureErrors) return static_cast<int>(status);
  // Revoked and expired certificates have prompts of their own; any other status that isn't verified, an unknown one
  // too, is an invalid certificate.
  switch (channel) {
    case kchCertRevoked: return CertificateNotValidPrompt + 1;
    case kchCertExpired: return CertificateNotValidPrompt + 2;
    default: return CertificateNotValidPrompt;
  }
}

QString ServerNameOf(const TQELConnStats& stats) {
  const QString name = QString::fromLatin1(stats.ServerName, qstrnlen(stats.ServerName, sizeof stats.ServerName));
  return name.trimmed().isEmpty() ? QString(DefaultServerName) : name.trimmed();
}

TfrmConnectionInfo::TfrmConnectionInfo(QWidget* owner) : TfrBase(owner) {
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  SecureIcon->setFixedSize(IconSize, IconSize);
  // Enter belongs to the dialog that the frame heads.
  ShowCerts->setAutoDefault(false);
  SetBold(ServerName);
  SecureHint->setPlainText(StatusPrompts);
  fStatusPrompts = QString(StatusPrompts).split('\n');
  SecureHint->setReadOnly(true);
  SecureHint->document()->setDocumentMargin(0);
  SecureHint->setFrameShape(QFrame::NoFrame);
  SecureHint->setFocusPolicy(Qt::NoFocus);
  SecureHint->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The state wraps at the frame's width and so needs no bar across, which showed in long languages all the same.
  SecureHint->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SecureHint->viewport()->setAutoFillBackground(false);
  SecureHint->setStyleSheet("background: transparent");
  SetHintLines(1);
  SecondaryNotConfigured->hide();
  UsingDigitalSignature->hide();
  SetLayout(Column{Row{Aligned(SecureIcon, Qt::AlignTop), Grow(Column{ServerName, Grow(SecureHint)}),
                       Aligned(ShowCerts, Qt::AlignBottom)},
                   Separator()},
            8);
  WhenClicked(ShowCerts, [this] {
    if (fTradeEngine) ShowCertificates(*fTradeEngine);
  });
}

void TfrmConnectionInfo::Loaded() {
  TfrBase::Loaded();
  sUnknownServer = ServerName->text();
  fStatusPrompts = SecureHint->toPlainText().split('\n');
  SecureHint->clear();
}

void TfrmConnectionInfo::SetHintLines(int lines) {
  const QFontMetrics metrics(SecureHint->font());
  SecureHint->setFixedHeight(metrics.lineSpacing() * lines +
                             2 * static_cast<int>(SecureHint->document()->documentMargin()));
  SecureHint->setMinimumWidth(metrics.averageCharWidth() * 40);
}

void TfrmConnectionInfo::Init(TQelClient* client) {
  fTradeEngine = client;
  ShowCerts->setVisible(client && client->DllKind() == dllBridge);
  UpdateInfo();
  RegisterAsActionClient();
}

void TfrmConnectionInfo::UpdateActions() {
  if (fTradeEngine) UpdateInfo();
}

QString TfrmConnectionInfo::StatusPrompt(int index) const {
  return index < fStatusPrompts.size() ? fStatusPrompts[index]
                                       : QString(StatusNames.at(static_cast<std::size_t>(fSecureConnect)));
}

void TfrmConnectionInfo::UpdateInfo() {
  if (!fTradeEngine) return;
  const TQelClient& client = *fTradeEngine;
  const TConnectionStatus former = fSecureConnect;
  // The session of another system is its executor's first too; only the trading session always has its addresses.
  const TUlmarManager* sessions = TUlmarManager::Instance();
  const bool trading = sessions ? &client == &sessions->Principal() : client.IsPrincipal();
  const bool unconfigured = !trading && !client.IsConnectParamsConfigured();
  TQELConnStats stats{};
  if (client.GetConnectionStats(stats, false) != QEL_OK) {
    fSecureConnect = csError;
    fDigitalSignature = false;
    if (!client.Refusal().isEmpty()) {
      ServerName->setText(LogonRefusedTitle(client.Name()));
    } else if (unconfigured) {
      // The state text says that nothing is configured; "temporarily unavailable" would promise a connection.
      ServerName->setText(client.Name());
    } else {
      ServerName->setText(Format(Genderize(sUnknownServer, client.NameGender()), client.Name()));
    }
  } else {
    if (stats.Properties & QEL_PROP_RECONNECTING) {
      fSecureConnect = csReconnecting;
    } else if (stats.Properties & QEL_PROP_ENCRYPTED) {
      fSecureConnect = client.ChannelStatus() == kchSecure ? csSecure : csSecureErrors;
    } else {
      fSecureConnect = csNotSecure;
    }
    fDigitalSignature = stats.Properties & QEL_PROP_SIGNED;
    QString name = ServerNameOf(stats);
    if (TestVersionSystem && client.DllKind() == dllLocal) name = Format("%s (%s)", name, TestVersion());
    ServerName->setText(name);
  }

  SetTextColor(SecureHint, QColor::fromRgba(StatusColor(client.DllKind(), fSecureConnect)));
  // A refusal is said in place of the state, which its title gives.
  const bool refused = fSecureConnect == csError && !client.Refusal().isEmpty();
  QString text = refused ? LogonRefused(client.Refusal())
                         : StatusPrompt(StatusPromptIndex(fSecureConnect, client.ChannelStatus()));
  // A gateway reached over the public network in the clear is said to be so in as many words.
  if (fSecureConnect == csNotSecure && client.DllKind() == dllBridge)
    text = Format("%s: %s", text, ChannelNotEncrypted());
  if (fDigitalSignature) text = Format("%s, %s", text, UsingDigitalSignature->text());
  if (fSecureConnect == csError && !refused) {
    if (unconfigured) {
      text += ": " + SecondaryNotConfigured->text();
    } else if (!client.ErrorMessage().isEmpty()) {
      text += ": " + client.ErrorMessage();
    }
  }
  if (SecureHint->toPlainText() != text) SecureHint->setPlainText(text);
  if (former != fSecureConnect || !fIconShown) {
    SecureIcon->setPixmap(StatusIcon(client.DllKind(), fSecureConnect).pixmap(IconSize, IconSize));
    fIconShown = true;
  }
  ShowCerts->setEnabled(client.DllKind() == dllBridge && client.State() == kcsConnected &&
                        client.ConnectEstablished() &&
                        (fSecureConnect == csSecure || fSecureConnect == csSecureErrors || fDigitalSignature));
}

}  // namespace salvent
