#pragma once

#include "platform/Xml.h"
#include "ui/desktop/modules/TEBaseActionsModule.h"
#include "ui/transactions/framework/TransDialogClass.h"

namespace salvent {

class TfmBaseMain;

/// One topic of the main window's work, with its own actions, state and handlers.
///
/// A module is constructed when the window's managers and controls exist; the other modules and their actions exist
/// from FormCreate() on. The hooks are called for every module, in the order of ShellModules.cpp. Most are the base
/// behaviour of the window's overridable operation of the same name: to start one, call the window's.
class TShellModule : public TmdlTEBaseActions {
  Q_OBJECT

public:
  explicit TShellModule(TfmBaseMain& main);

  /// All modules exist, and the menus are filled.
  virtual void FormCreate() {}
  /// Runs before the window's actions are updated.
  virtual void UpdateActions() {}
  virtual void RestoreUIDefaults() {}
  virtual void HalfSecondTimer(unsigned /*tick*/) {}
  /// The engine time in the status bar has changed.
  virtual void TETimeChanged() {}

  // A logon, in the order of the calls.
  virtual void OnKelmaStoreCreate(TVynStore&) {}
  virtual void TradeEngineReady() {}
  virtual void CreateValueSets(TValueSets&) {}
  virtual void OnKelmaUserTypeKnown() {}
  virtual void SetupActionOptions() {}
  /// The session's tables may be loaded and filtered; no window is open yet.
  virtual void SessionOpening() {}
  virtual void InitializeDataHandlers(TUlmarManager&, TVynStore&) {}
  virtual void SetupSignals(bool /*reload*/) {}
  virtual void PrepareDrawing() {}
  /// Comes before the data modules read their values.
  virtual void LoadProfileValues(const TXmlNode& /*profile*/) {}
  /// The profile's values are loaded: the time to restore the desktop.
  virtual void ProfileValuesLoaded() {}
  virtual void SessionOpened() {}
  virtual void LoadSignalTables() {}

  /// The principal session has connected or disconnected.
  virtual void KelmaSessionOnline(bool /*online*/, bool /*byError*/) {}

  // The end of a session, in the order of the calls.
  /// Not called for a session that never loaded the values. The element has been emptied.
  virtual void SaveProfileValues(TXmlNode& /*profile*/) {}
  virtual void SessionClosed() {}
  /// Also ends a logon that never opened a session.
  virtual void KelmaConnectionClosed() {}
  /// The last window of the session has gone.
  virtual void AfterSessionClosed() {}
  /// Every table, column and row of the store is about to go.
  virtual void OnKelmaStoreReset(TVynStore&) {}

  // What the layers below ask of the window.
  virtual void SignalManagerBeginUpdate() {}
  virtual void SendBCMessage(const TVynParams*) {}
  virtual void GetOrderPackets(TOrderPacketManager&) {}

protected:
  /// What a transaction dialog that the module opens is given: the main window owns it, and the window's session,
  /// main store and value sets serve it in the current market.
  TTransDialogArgs DialogArgs(TDialogMode mode = dmEnter) const;

  TfmBaseMain& Main;
};

}  // namespace salvent
