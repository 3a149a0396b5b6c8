#pragma once

#include <memory>

#include <QPointer>
#include <QSet>

#include "engine/session/QelClient.h"
#include "settings/access/GuardedActions.h"
#include "ui/desktop/modules/TEBaseActionsModule.h"
#include "ui/shell/status/StatusPanel.h"
#include "ui/toolkit/images/ImageList.h"

class QMenu;

namespace salvent {

class TVynStore;

/// What tells one built-in plug-in's engine session and menu from another's.
struct TPluginSessionInfo {
  QString id;          ///< The session's and its store's name, and the prefix of its tables and transactions.
  QString interface;   ///< The engine interface that it logs on to.
  QString logPrefix;   ///< The front of its log files' names.
  QString menuName;    ///< The objectName of its sub-menu of the main menu.
  int firstImage = 0;  ///< Where the module's own image numbers start.
};

/// The base of the modules that are built into the terminal as plug-ins: each runs an engine session of its own beside
/// the trading one, with its own store, sub-menu before Tools and status-bar panel. Its actions work while that session
/// is connected and are offered only while the session is configured, except while a desktop loads, so that the
/// windows of a saved desktop come back before the session does. Every step is driven by the main window's broadcasts,
/// which are remembered until the trading session closes, so a step that waits for an earlier one runs whichever of the
/// two sessions is ready first.
class TmdlBasePlugin : public TmdlTEBaseActions, public IExtAccessManager {
  Q_OBJECT

public:
  using TmdlTEBaseActions::TmdlTEBaseActions;
  ~TmdlBasePlugin() override;

  /// The module's own icons, numbered from the session info's `firstImage` in its actions.
  TImageList Images16;
  TImageList Images24;

  /// Updates the actions below the item, and shows the item only when something there is visible.
  static void UpdateSubMenu(QMenu* item);
  /// Loads the module's default sheet; with `ask`, a deleted one comes back and a present one is replaced on request.
  void LoadDefaultLayoutSheet(bool ask) { TmdlTEBaseActions::LoadDefaultLayoutSheet({}, {}, ask); }
  /// At the logon, or when the settings change: the default sheet comes unasked where the session is configured and
  /// the user keeps the last used desktop, unless the user has deleted it.
  void LoadDefaultLayout();
  void PrepareActionsImages(int firstIndex) { MergeActionImages(Images16, firstIndex); }

  /// Null before the main window has been created, and after it has gone.
  TQelClient* Client() const { return fClient; }
  /// Null while the session has no store.
  TVynStore* Store() const { return fStore; }
  bool Connected() const { return fConnected; }
  bool IsConfigured() const { return fClient && fClient->IsConnectParamsConfigured(); }
  bool Present() const override { return IsConfigured(); }
  QMenu* SubMenu() const { return fSubMenu; }
  TStatusPanel* StatusPanel() const { return fStatusPanel; }
  bool Fired(TBroadcastingReason reason) const { return fFiredEvents.contains(reason); }

  /// The action roles of the access manager's role name; the last answer is kept.
  TVynActionRoles GetUserRole(const QString& role);
  bool ActionAccessible(const QObject& action, const QString& role) override;

  void HandleBroadcast(TBroadcast& broadcast) override;

protected:
  /// The built-in addresses of a session, which the connection profile's element of its id starts from.
  struct TGatewayDefaults {
    QString ProdServer;
    QString ProdService;
    QString TestServer;
    QString TestService;
    QString ProdBridge;
  };
  /// Writes them, with the trading session's broadcasts and bridge hosts, and its test bridge server.
  static void RegisterConnectionDefaults(const QString& id, const TGatewayDefaults& gateway);

  virtual TPluginSessionInfo SessionInfo() const = 0;
  /// The sub-menu's caption, and the status panel's text and hint.
  virtual QString MenuCaption() const = 0;
  virtual QString StatusCaption() const = 0;
  virtual QString StatusDescription() const = 0;
  /// The actions that go into the sub-menu, in order; null stands for a separator.
  virtual std::vector<QAction*> SubMenuActions() = 0;
  /// The menu that the panel pops up; null for none.
  virtual QMenu* StatusPanelMenu() { return nullptr; }
  virtual void StatusPanelDoubleClick() {}
  /// A role name of the module's own, tried after the common ones.
  virtual std::optional<TVynActionRole> OwnRole(const QString& /*role*/) const { return std::nullopt; }

  // The session's steps, on the main thread.

  virtual void SessionStoreCreated(TVynStore& /*store*/) {}
  virtual void SessionStoreReset() {}
  /// The connect job has succeeded and the clock is set.
  virtual void SessionConnected() {}
  /// The session has gone from connected to disconnected.
  virtual void SessionLost() {}
  /// Each half second while the trading session runs.
  virtual void SessionTimer() {}

  std::optional<bool> ActionEnabled(TVynContextAction& action) override;

private:
  void CreateSession();
  void FreeSession();
  void InsertMainMenu();
  void ColorizeStatus();
  void OnJobDone(TKelmaJob& job);
  void OnStateChanged(TKelmaClientState state);
  void OnStoreCreate(TVynStore& store);
  void OnStoreReset();
  void CheckStatusPanel();

  TQelClient* fClient = nullptr;
  TVynStore* fStore = nullptr;
  bool fConnected = false;
  QPointer<QMenu> fSubMenu;
  QPointer<TStatusPanel> fStatusPanel;
  QSet<TBroadcastingReason> fFiredEvents;
  QString fCachedRoleStr;
  TVynActionRoles fCachedRole;
  bool fRoleCached = false;
};

}  // namespace salvent
