#pragma once

#include <cstdint>

#include <QColor>
#include <QStringList>

#include "foundation/prompts/ModalResult.h"
#include "settings/valuesets/ValueSetObserver.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/controls/render/RenderHost.h"
#include "ui/desktop/modules/ActionsModuleHost.h"
#include "ui/desktop/shell/DialogMode.h"
#include "ui/desktop/shell/InterfaceBehaviour.h"

namespace salvent {

class TForm;
class TKelmaGridScheme;
class TKelmaSimpleScheme;
class TMDIManager;
class TOrderPacketManager;
class TRelationsManager;
class TSecurityPropertyList;
class TUlmarManager;
class TValueSets;
class TVynParam;
struct TClassDescriptor;

/// What table windows, transaction dialogs and tools need of the main window, which lies above them.
class IShellServices : public IActionsModuleHost, public IVynHandler, public IRenderHost {
public:
  // What the main window owns.

  virtual TForm& MainWindow() = 0;
  virtual TUlmarManager& UlmarManager() = 0;
  virtual TMDIManager& MDIManager() = 0;
  virtual TRelationsManager& RelationsManager() = 0;
  virtual TValueSets& ValueSets() = 0;
  /// The user's check marks on securities.
  virtual TSecurityPropertyList& SecurityConfig() = 0;
  /// The colours of all tables.
  virtual TKelmaGridScheme& TableScheme() = 0;
  /// The colours of the dialogs: the sets "Buy", "Sell" and "Info".
  virtual TKelmaSimpleScheme& EntryScheme() = 0;
  virtual TInterfaceBehaviour GUIBehaviour() const = 0;
  /// The market of the active board.
  virtual TVynMarketType GetCurrentMarket() const = 0;

  // Global parameters and filters.

  /// Resolves the "%%NAME" parameters, and drops the placeholders that nothing resolves.
  virtual void MergeContext(IVynContext& context) = 0;
  /// Enabled while an administrator works for one firm, whose identifier is then its value.
  virtual const TVynParam& FirmFilter() const = 0;
  virtual bool FirmAcceptedForFilter(const QString& firmId) const = 0;
  /// The update handler of the table actions that depend on the firm filter.
  virtual void FirmPositionsUpdate(TAction& action) = 0;

  // Securities.

  /// The row itself when it is a security's, else that of its SECBOARD and SECCODE; null when there is none.
  virtual TVynRecord* FindSecurity(TVynRecord* row) const = 0;
  virtual TVynRecord* FindSecurity(const TVynParams& params) const = 0;
  /// The INSTRTYPE of a security's row; '?' for null.
  virtual QChar GetSecInstrType(const TVynRecord* security) const = 0;
  /// Adds the names of the order transactions that the security admits. Either the row or the window may be null.
  virtual void EnumOrderTypes(QStringList& list, TVynRecord* row, IVynDisplay* display) = 0;

  // Transactions.

  /// Opens a transaction dialog, or reuses the open one. A null class reports that no board is suitable.
  virtual TModalResult ShowDialog(const TClassDescriptor* dialogClass, const TVynParams& params,
                                  TDialogMode mode = dmEnter, const QString& confirmation = {}) = 0;
  /// Without `onDone` the main window reports the result.
  virtual void ExecuteNoUI(const QString& transaction, const TVynParams& params, const TKelmaJobDoneEvent& onDone = {},
                           std::int64_t tag = 0) = 0;
  /// Fills the registry with the kinds of order packets.
  virtual void GetOrderPackets(TOrderPacketManager& manager) = 0;
  virtual void CalculateOrderPacketProvision(TVynRecord* row) = 0;
  /// Opens the dialog that sends a text message.
  virtual void SendBCMessage(const TVynParams* params) = 0;

  /// Tells the windows that watch value sets.
  virtual void NotifyValueSetsChanged(TValueSetTypes types) = 0;

  // What follows from the above.

  /// An action of the main window or of a module, such as "CopyCell"; null when there is none.
  TAction* FindAction(const QString& name);
  QChar GetInstrumentType(TVynRecord* row) const { return GetSecInstrType(FindSecurity(row)); }
  QChar GetInstrumentType(const TVynParams& params) const { return GetSecInstrType(FindSecurity(params)); }
  IVynBrowser* GetActiveBrowser() const final { return dynamic_cast<IVynBrowser*>(GetActiveDisplay()); }
  void VynExecuteActionUpdate(TAction& action) final;
  const TKelmaIface* TradingInterface() override;
  const TKelmaColors* GetEntryColors(QChar side) final;
  /// The back colour of the side 'B' or 'S', if it has one.
  QColor GetEntryColor(QChar side, const QColor& fallback = {});
};

/// Throws EInvalidOperation while none are installed.
IShellServices& ShellServices();
bool HasShellServices();
/// Whether the user is an administrator; false while no main window serves.
bool IsAdministrator();
/// Whether the security is a swap, of instrument type "W"; false while no main window serves.
bool IsSwapInstrument(const TVynRecord* security);
/// Not owned; null for none. They serve the cell renderers too.
void InstallShellServices(IShellServices* services);

}  // namespace salvent
