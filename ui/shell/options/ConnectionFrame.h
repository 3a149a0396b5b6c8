#pragma once

#include <functional>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

#include "platform/FlagSet.h"
#include "settings/connections/ConnectionText.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

class TCryptoConfig;
class TUlmarManager;

/// A frame that edits a transport's crypto settings.
class ICryptoConfig {
public:
  virtual ~ICryptoConfig() = default;

  virtual void Load(const TCryptoConfig& settings) = 0;
  virtual void Save(TCryptoConfig& settings) = 0;
};

/// When set, the class of the frames that edit the transports' crypto settings; it must implement ICryptoConfig.
inline const TFrame::TClass* CryptoConfigFrameClass = nullptr;
/// The builds whose transports get such a frame.
inline FlagSet<TVandrelDllType> CryptoConfigEnabledDll{dllLocal, dllBridge};

/// Edits one connection profile: its name, the build of the client library, and where each session connects, one tab
/// a session. It copies the profile to the clipboard as text, and pastes such text back.
class TfrmConnection : public TfrBase {
  Q_OBJECT

public:
  explicit TfrmConnection(QWidget* owner = nullptr);

  /// The sessions that get a tab; by default the trading and the clearing session.
  void SetSessions(const TConnectionTextSessions& sessions, const QStringList& captions);

  /// Shows the profile, which must outlive the showing.
  void Load(TTEConnection& profile);
  /// Stores the fields into the profile and forgets the shown one.
  void Save(TTEConnection& profile);
  /// Stores the fields into the shown profile.
  void SaveChanges();
  TTEConnection* Shown() const { return fConnection; }

  QString ProfileName() const { return edName->text(); }
  void SetProfileName(const QString& name);
  bool Editable() const { return !paName->isHidden(); }
  void SetEditable(bool editable) { paName->setVisible(editable); }
  TVandrelDllType ConnectDllKind() const { return rbtnDirect->isChecked() ? dllLocal : dllBridge; }
  void SetConnectDllKind(TVandrelDllType kind);
  /// Shows the tab of that session.
  void SelectSession(const QString& id);

  void CopyToClipboard();
  void PasteFromClipboard();

  QWidget* paName = Add<QWidget>("paName");
  QLabel* Profile = Add<QLabel>("Profile", "Profile &name:");
  QLineEdit* edName = Add<QLineEdit>("edName");
  QGroupBox* DllKind = Add<QGroupBox>("DllKind", "Connection type");
  QRadioButton* rbtnDirect = Add<QRadioButton>("rbtnDirect", "&Direct connection");
  QRadioButton* rbtnBridge = Add<QRadioButton>("rbtnBridge", "&Bridged connection");
  QTabBar* Sessions = Add<QTabBar>("Sessions");
  QWidget* pnContent = Add<QWidget>("pnContent");
  QLabel* PasteError = Add<QLabel>("PasteError", "There is no connection settings in the clipboard");

  QWidget* gbDirect = Add<QWidget>("gbDirect");
  QLabel* DirectServer = Add<QLabel>("DirectServer", "&Server:");
  QLineEdit* edDirectServer = Add<QLineEdit>("edDirectServer");
  QLabel* DirectService = Add<QLabel>("DirectService", "Ser&vice:");
  QLineEdit* edDirectService = Add<QLineEdit>("edDirectService");
  QLabel* DirectBroadcast = Add<QLabel>("DirectBroadcast", "B&roadcast:");
  QLineEdit* edDirectBroadcast = Add<QLineEdit>("edDirectBroadcast");
  QLabel* DirectPrefBcast = Add<QLabel>("DirectPrefBcast", "&Preferred gateway (network) address:");
  QLineEdit* edDirectPrefBcast = Add<QLineEdit>("edDirectPrefBcast");

  QWidget* gbBridge = Add<QWidget>("gbBridge");
  QLabel* BridgeHosts = Add<QLabel>("BridgeHosts", "&Host list:");
  QLineEdit* edBridgeHosts = Add<QLineEdit>("edBridgeHosts");
  QLabel* BridgeServer = Add<QLabel>("BridgeServer", "Server &ID:");
  QLineEdit* edBridgeServer = Add<QLineEdit>("edBridgeServer");
  QCheckBox* ConfirmConnection = Add<QCheckBox>("ConfirmConnection", "Request connection &confirmation");

  QCheckBox* ConnectEnabled = Add<QCheckBox>("ConnectEnabled", "Connect &enabled");
  QToolButton* CopyConfig = Add<QToolButton>("CopyConfig");
  QToolButton* PasteConfig = Add<QToolButton>("PasteConfig");

  /// Null without such a frame.
  TFrame* frmKavrCryptoConfig = nullptr;
  TFrame* frmBridgeCryptoConfig = nullptr;

private:
  TFrame* CreateCryptoFrame(TVandrelDllType kind, const QString& name);
  void ShowCrypto(TFrame* frame, const TCryptoConfig& settings);
  void SaveCrypto(TFrame* frame, TCryptoConfig& settings);

  const TConnectionTextSession& Selected() const;
  void EnabledConnection(bool enabled);
  void ShowSession();

  TTEConnection* fConnection = nullptr;
  TConnectionTextSessions fSessions;
  int fShownTab = -1;
};

/// Asks which parts of the connection settings on the clipboard to take.
class TdlgPasteConnection : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  explicit TdlgPasteConnection(QObject* owner = nullptr);

  /// False when cancelled; then the arguments are as they were.
  bool Execute(bool canPasteName, bool& doPasteName, QStringList& pasteEngines);

  QLabel* PasteOptions = Add<QLabel>("PasteOptions", "Paste the following connection settings from the clipboard:");
  QCheckBox* PasteName = Add<QCheckBox>("PasteName", "Connection profile &name");
  QCheckBox* PasteEngine = Add<QCheckBox>("PasteEngine", "%s connection settings");

protected:
  void Loaded() override;

private:
  QString fPastePrompt;
  std::vector<QCheckBox*> fEngines;
};

/// A connection profile's own dialog: "Modify..." and "Add..." of the preferences.
class TdlgEditConnection : public TdlgBaseOkCancel {
  Q_OBJECT

public:
  TdlgEditConnection(QObject* owner, bool adding);

  /// Whether another profile has the name already; OK is refused then.
  std::function<bool(const QString& name)> NameTaken;

  TfrmConnection* frmConnection = Add<TfrmConnection>("frmConnection");

protected:
  bool CloseQuery() override;
  /// OK waits for a profile name and for every box to hold what it takes.
  void UpdateActions() override;
  /// Enter while OK waits goes to the box that it waits for, and tells what it lacks.
  bool KeyDown(const TKeyStroke& stroke) override;
};

}  // namespace salvent
