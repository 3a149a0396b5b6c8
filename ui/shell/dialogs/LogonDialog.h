#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "ui/controls/basic/PasswordEdit.h"
#include "ui/shell/dialogs/MoreOptionsDialog.h"

namespace salvent {

class TTEConnection;

/// The base of logon dialogs: the choice of the connection profile, two logon options and a footnote.
class TdlgBaseLogon : public TdlgBaseMoreOptions {
  Q_OBJECT

public:
  using TClass = TClassOf<TdlgBaseLogon, QObject*>;

  explicit TdlgBaseLogon(QObject* owner = nullptr);
  ~TdlgBaseLogon() override;

  void SetOptionsHidden(bool hidden) override;
  /// Shows the current profile's name while the options are folded.
  virtual void UpdateConnectTo();
  /// Fills the dialog; true when the logon data is complete and the dialog need not be shown.
  virtual bool Prepare() { return false; }
  virtual bool OkEnabled() { return true; }

  virtual QString UserID() const { return {}; }
  virtual QString Password() const { return {}; }
  /// Wipes the typed password once the session holds its own copy.
  virtual void ForgetPassword() {}
  bool NoCacheChecked() const { return NoCache->isChecked(); }
  bool NoLayoutChecked() const { return NoLayout->isChecked(); }
  /// The profile chosen in the dialog; null when there is none.
  TTEConnection* SelectedProfile() const;

  void UpdateActions() override;

protected:
  void FormCreate() override;
  void InitProfileCombo();
  void SetupConnClick();

  QLabel* Image = Add<QLabel>("Image");
  QLabel* ConnectTo = Add<QLabel>("ConnectTo", "&Connect to:");
  QLabel* lbConnectTo = Add<QLabel>("lbConnectTo");
  QComboBox* cbProfile = Add<QComboBox>("cbProfile");
  QToolButton* SetupConn = Add<QToolButton>("SetupConn");
  QCheckBox* NoCache = Add<QCheckBox>("NoCache", "Do not &load cached tables");
  QCheckBox* NoLayout = Add<QCheckBox>("NoLayout", "Do not restore last used &desktop settings");
  QFrame* FootnoteLine = Add<QFrame>("FootnoteLine");
  QWidget* FootnotePane = Add<QWidget>("FootnotePane");
  QLabel* FootnoteIcon = Add<QLabel>("FootnoteIcon");
  QLabel* FootnoteText = Add<QLabel>("FootnoteText");

private:
  bool fUpdatingProfiles = false;
};

/// The logon dialog of the trading engine: the local users, the password, connection logging, a saved session to
/// work offline from, and the logon given on the command line.
class TdlgTELogon : public TdlgBaseLogon {
  Q_OBJECT

public:
  explicit TdlgTELogon(QObject* owner = nullptr);

  void SetOptionsHidden(bool hidden) override;
  void UpdateConnectTo() override;
  bool Prepare() override;
  bool OkEnabled() override { return !cbUser->currentText().isEmpty(); }
  void UpdateActions() override;
  bool KeyDown(const TKeyStroke& stroke) override;

  QString UserID() const override;
  QString Password() const override;
  void ForgetPassword() override;
  bool LoggingChecked() const { return !TurnOnLogging->isHidden() && TurnOnLogging->isChecked(); }
  /// The snapshot folder chosen with LoadOffline; the logon takes it and clears it.
  QString TakeOfflinePath() { return std::exchange(fOfflinePath, {}); }

  /// From the command line of the first logon; empty when it named none.
  static QString InterfaceID();
  static QString RiskIfaceID();

  /// Whether the name may be offered and used as a user's: 1 to 12 characters, starting with a letter or "_", that
  /// name no other folder, and are admitted by the current profile.
  static bool ValidUserId(const QString& id);

protected:
  void DoShow() override;

private:
  void PopulateUserList();
  void ShowChannelWarning();
  void DeleteUserClick();
  void DeleteUserProfile(const QString& id);
  void LoadOfflineClick();
  /// Whether it gave the user and the password.
  std::pair<bool, bool> ReadCommandLine();

  QLabel* UserId = Add<QLabel>("UserId", "&User ID:");
  QLabel* PasswordLabel = Add<QLabel>("Password", "&Password:");
  QComboBox* cbUser = Add<QComboBox>("cbUser");
  TKelmaPasswordEdit* edPassword = Add<TKelmaPasswordEdit>("edPassword");
  QToolButton* DeleteUser = Add<QToolButton>("DeleteUser");
  QCheckBox* TurnOnLogging = Add<QCheckBox>("TurnOnLogging", "Turn on lo&gging");
  QPushButton* LoadOffline = Add<QPushButton>("LoadOffline", "Load Offline Session");
  /// Says when the chosen profile's channel isn't sure to be encrypted.
  QLabel* ChannelWarning = Add<QLabel>("ChannelWarning");

  QString fOfflinePath;
};

/// The one logon dialog of the process. With `obligatory` one is made when there is none, from the registered class,
/// owned by the main form.
TdlgBaseLogon* LogonDialog(bool obligatory);
/// Null is ignored. TdlgTELogon is registered by RegisterShell().
void RegisterLogonDialogClass(const TdlgBaseLogon::TClass* dialogClass);

}  // namespace salvent
