#pragma once

#include <vector>

#include "ui/controls/actions/ContextAction.h"
#include "ui/shell/ShellModule.h"
#include "ui/toolkit/images/ImageIndex.h"

// The administration modules declare their actions as rows of a table: what each sends, who may use it, in which
// table windows it stands and what enables it there.
namespace salvent {

class TVynBrowseAction;

/// What enables an action besides its roles.
enum class TAdminRule {
  arAnywhere,         ///< Nothing more.
  arBrowsers,         ///< One of its table windows is active, with a row where the action needs one.
  arSecurity,         ///< One instrument is chosen in the instruments window.
  arPosition,         ///< A row of a firm's positions is chosen.
  arUpperLimit,       ///< The same, where the limits are set with the upper one; nowhere in this edition.
  arOrdinaryFirm,     ///< One firm of the market is chosen in a firms window.
  arSecondLevel,      ///< A trading account that the firm doesn't clear itself is chosen.
  arMarkedOrCurrent,  ///< Settlement accounts are marked, or one of them is chosen.
  arMarked,           ///< Settlement accounts are marked, the chosen one among them.
  arMarkedUsers,      ///< Users are marked, the chosen one among them, or one is chosen.
};
using enum TAdminRule;

/// When the action is there at all; an absent action is hidden and refused.
enum class TAdminPresence {
  apAlways,
  apNever,
  apUserType100,     ///< The user's type has the bit 0x100.
  apUserType800008,  ///< It has one of the bits 0x800008.
  apUserType800100,  ///< It has one of the bits 0x800100.
  apFirmLimits,      ///< The rule of a firm's limits by money.
  apMarketKnown,     ///< The action has a market.
};
using enum TAdminPresence;

/// The column of a row's state that an action sets, and whether it suspends or unsuspends: the action is then offered
/// only where it would change one of the rows that it acts on. A table without the column leaves it offered.
struct TAdminStateChange {
  const char* column = nullptr;
  bool suspends = false;
};

/// A table window in which an action stands: the code of the browse action that opens it.
struct TAdminBrowser {
  const char* code;
  bool requireRecord = true;
  /// A double click on a row of the window runs the action.
  bool byDoubleClick = false;
};

/// One action. With eoDialog the transaction is a dialog class; with `mass` the action sends its transaction once for
/// each marked row.
struct TAdminAction {
  const char* name;
  const char* caption;
  const char* transaction;
  std::vector<TParamInfo> params = {};
  TVynActionRoles roles = {};
  std::vector<TAdminBrowser> browsers = {};
  const char* confirmation = "";
  TVynExecuteOptions options = {};
  TAdminRule rule = arAnywhere;
  int image = imgNone;
  TAdminPresence presence = apAlways;
  TAdminStateChange change = {};
  bool mass = false;
  int helpContext = 0;
  /// The action is offered only on markets whose boards have one of these order methods.
  std::int64_t orderMethods = 0;
  const char* category = "Actions";
  const char* shortcut = "";
};

/// A button that stands for the first usable of several actions.
struct TAdminGroup {
  const char* name;
  const char* caption;
  std::vector<const char*> items;
  int image = imgNone;
  bool borrowImage = false;
  const char* defaultAction = nullptr;
};

/// The base of the administration modules: it makes their actions from the tables, points them at their table
/// windows, puts them into those windows' row menus and checks that the session has what they need.
class TAdminModule : public TShellModule {
  Q_OBJECT

public:
  TAdminModule(TfmBaseMain& main, std::vector<TAdminAction> actions, std::vector<TAdminGroup> groups = {});

  const std::vector<TAdminAction>& ActionTable() const { return fActions; }
  /// Whether the rule enables the action in the main window's present state.
  bool RuleHolds(TAdminRule rule, const TVynExecuteAction& action) const;
  /// Whether the action would change a row that it acts on in the active table window.
  bool WouldChange(const TAdminStateChange& change) const;
  /// Whether the action is there for the user who is logged on.
  static bool Present(TAdminPresence presence, const TVynContextAction& action);

  void FormCreate() override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;

protected:
  /// Sends the action's transaction once for each marked row of the active table window, after one confirmation for
  /// all; the chosen row is marked first, so that an action enabled on it alone sends it.
  void ExecuteForMarkedRows(const TVynExecuteAction& action, const PVynContext& context);
  /// Asks once for all the rows, which `objects` name; false sends nothing. What `extra` receives goes into every
  /// transaction.
  virtual bool ConfirmMass(const TVynExecuteAction& action, const QString& prompt, const QStringList& objects,
                           IVynContext& context, TVynParams& extra);

  /// The group of row commands of a table window, made for a window that has none.
  TVynActionGroup* RowMenuOf(TVynBrowseAction& browser);

private:
  void Declare(const TAdminAction& row);

  std::vector<TAdminAction> fActions;
  std::vector<TAdminGroup> fGroups;
};

}  // namespace salvent
