#pragma once

#include <memory>
#include <vector>

#include <QToolBar>

#include "settings/valuesets/SecurityMarks.h"
#include "settings/valuesets/ValueSets.h"
#include "ui/controls/actions/ActionList.h"
#include "ui/controls/render/ShaderManager.h"
#include "ui/controls/styles/KelmaGridStyle.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/modules/BroadcastManager.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/framework/forms/BaseForm.h"

namespace salvent {

/// Has the window tests' check of the process watch the shell services and the host of the renderers, which the main
/// window or its stand-in installs.
void WatchShellServices();

/// A main window for the tests of what lies below the real one: `FakeShell* shell = Open<FakeShell>(&store)`. It is
/// installed as the shell services while it lives, has a real desktop of 1000 x 700 with one sheet, opens the windows
/// of browse actions, and only records what it is asked to send. The test needs `ScopedSettings`.
class FakeShell : public TfmBase, public TActionList, public IShellServices, public IMDIManagerHost {
public:
  /// A transaction, or the class name of a dialog.
  struct Request {
    QString name;
    TVynParams params;
    TDialogMode mode = dmEnter;
    TKelmaJobDoneEvent onDone;
  };

  explicit FakeShell(TVynStore* store = nullptr, TUlmarManager* manager = nullptr);
  ~FakeShell() override;

  using TActionList::Browse, TActionList::Command, TActionList::Enabler, TActionList::Group, TActionList::Multi,
      TActionList::Simple, TActionList::Transact;

  /// Runs the action and returns the window that is active then.
  TfrBaseChild* OpenWindow(TVynContextAction* action);

  // What the test may set.
  TVynStore* Store;
  TUlmarManager* Manager;
  /// By default the manager's.
  const TKelmaIface* Iface = nullptr;
  /// By default the shell's own.
  TValueSets* Sets = &fValueSets;
  bool Online = true;
  bool Administrator = false;
  TInterfaceBehaviour Behaviour;
  TVynParams GlobalParams;
  TVynParam Firm;
  ISignalManager* Signals = nullptr;
  QStringList OrderTypes;
  std::function<void(TOrderPacketManager&)> OnGetOrderPackets;

  // What it may look at.
  std::vector<Request> Sent;
  std::vector<Request> Dialogs;
  QString StatusText;
  QToolBar* SheetsToolbar = Add<QToolBar>("SheetsToolbar");

  bool ActionsUpdate(TVynContextAction& action) override { return ContextActionUpdate(action, {}); }
  bool KeyDown(const TKeyStroke& stroke) override { return fDesktop->DialogKey(stroke); }

  TForm& MainWindow() override { return *this; }
  TUlmarManager& UlmarManager() override;
  TMDIManager& MDIManager() override { return *fDesktop; }
  TRelationsManager& RelationsManager() override { return fRelations; }
  TValueSets& ValueSets() override { return *Sets; }
  TSecurityPropertyList& SecurityConfig() override { return fMarks; }
  TKelmaGridScheme& TableScheme() override { return fTableScheme; }
  TKelmaSimpleScheme& EntryScheme() override { return fEntryScheme; }
  TInterfaceBehaviour GUIBehaviour() const override { return Behaviour; }
  TVynMarketType GetCurrentMarket() const override { return mktCurrency; }
  const TKelmaIface* TradingInterface() override;

  void MergeContext(IVynContext& context) override;
  const TVynParam& FirmFilter() const override { return Firm; }
  bool FirmAcceptedForFilter(const QString& firmId) const override { return !Firm.Enabled() || Firm.Match(firmId); }
  void FirmPositionsUpdate(TAction& action) override { action.setEnabled(true); }

  TVynRecord* FindSecurity(TVynRecord* row) const override;
  TVynRecord* FindSecurity(const TVynParams& params) const override;
  QChar GetSecInstrType(const TVynRecord* security) const override;
  void EnumOrderTypes(QStringList& list, TVynRecord*, IVynDisplay*) override { list += OrderTypes; }

  TModalResult ShowDialog(const TClassDescriptor* dialogClass, const TVynParams& params, TDialogMode mode,
                          const QString& confirmation) override;
  void ExecuteNoUI(const QString& transaction, const TVynParams& params, const TKelmaJobDoneEvent& onDone,
                   std::int64_t tag) override;
  void GetOrderPackets(TOrderPacketManager& manager) override;
  void CalculateOrderPacketProvision(TVynRecord*) override {}
  void SendBCMessage(const TVynParams* params) override;
  void NotifyValueSetsChanged(TValueSetTypes types) override;

  bool ContextActionUpdate(TVynContextAction& action, const TActionEnabledEvent& enabled) override;
  bool IsAdministrator() const override { return Administrator; }
  bool ActionAccessible(TVynContextAction* action) const override { return action && action->Market() != mktNone; }
  TVynStore* GetMainStore() const override { return Store; }
  TBroardcastManager& BroadcastManager() override { return *fBus; }
  IShaderManager& ShaderManager() override { return fShader; }
  ISignalManager* SignalManager() override { return Signals; }
  void SignalManagerBeginUpdate() override {}
  void UpdateStatusText(const QString& text) override { StatusText = text; }
  void NotifySettingsChanged() override;

  void Prepare(const PVynContext& context) override;
  void Execute(const PVynContext& context) override;
  IVynDisplay* GetActiveDisplay() const override;

  TVynContextAction* FindContextAction(const QString& code) override { return fBus->FindContextAction(this, code); }
  TAction* GetGoToWindowAction() override { return FindAction("GoToWindow"); }
  int GetToolBarStartIndex() const override { return -1; }

protected:
  /// Adopts the modules that exist.
  void FormCreate() override;
  void BeforeDestruction() override;

private:
  TValueSets fValueSets;
  TSecurityPropertyList fMarks;
  TKelmaGridScheme fTableScheme;
  TKelmaSimpleScheme fEntryScheme;
  TShaderManager fShader;
  TRelationsManager fRelations;
  std::unique_ptr<TBroardcastManager> fBus = std::make_unique<TBroardcastManager>(this);
  std::unique_ptr<TMDIManager> fDesktop;
};

}  // namespace salvent
