#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "settings/access/GuardedActions.h"
#include "store/criteria/VynParams.h"
#include "ui/controls/actions/ActionGroup.h"
#include "ui/controls/actions/VynContext.h"

namespace salvent {

class TVynActionEnabler;

enum class TVynActionRole {
  apTechAdmin,
  apDavuzi,
  apClearingAdmin,
  apRegDavuzi,
  apCentralBank,
  apFirmManager,
  apTrader,
  apInvestor,
  apClearingManager,
  apSuperUser,
  apRiskManager,
  apMarketWatch,
  apFfmsInspector,
};
using enum TVynActionRole;
using TVynActionRoles = FlagSet<TVynActionRole>;

using TVynExecuteEvent = std::function<void(const PVynContext& context)>;

/// A declared parameter: `{"SECCODE", "%SECCODE"}`. "%NAME" stands for that column of the current record, "%%NAME" for
/// a global parameter; of several `items` the first that resolves counts.
struct TParamInfo {
  QString name;
  Variant value;
  std::vector<Variant> items;
  TVynRelation relation = prEQ;
  TVynParamOptions options = poStorable;
  bool visible = true;
};
TVynParams MakeParams(const std::vector<TParamInfo>& declared);

/// What a declaration says of any context action.
struct TContextInfo {
  QString caption;
  QString hint;
  QString category;
  int image = imgNone;
  QString shortcut;
  int helpContext = 0;
  std::vector<TParamInfo> params;
  TVynActionRoles roles;
  TVynMarketType market = mktAnything;
  std::int64_t orderMethods = 0;
  TVynActionEnabler* activator = nullptr;
  std::function<void(TAction&)> onUpdate;
  TVynExecuteEvent onPrepare;
  TVynExecuteEvent onExecute;
};

/// An action that works on engine data. It opens and sends nothing itself: it describes the request in a context, and
/// hands that to the nearest IVynHandler among its owners.
class TVynContextAction : public TAction, public IContextAction {
  Q_OBJECT

public:
  TVynContextAction(QObject* owner, const TContextInfo& info);

  /// The name by which windows, enablers, relations, desktops and the role file know the action.
  QString Code() const { return objectName(); }
  /// The caption without its mnemonic and a trailing "...".
  QString DisplayCaption() const;

  TVynMarketType Market() const override { return fMarket; }
  void SetMarket(TVynMarketType market) override { fMarket = market; }
  std::int64_t OrderMethods() const override { return fOrderMethods; }
  void SetOrderMethods(std::int64_t methods) { fOrderMethods = methods; }

  TVynActionEnabler* Activator() const;
  void SetActivator(TVynActionEnabler* activator);
  /// The index of the activator's item that enabled the action at the last update, or -1.
  int Enabler() const { return fEnabler; }

  /// A context with the parameters as they are declared.
  virtual PVynContext CreateContext();
  /// A context whose parameters the handler and OnPrepare have filled.
  PVynContext Prepare();
  using TAction::Execute;
  /// Runs a prepared context. False when there is nobody to run it.
  virtual bool Execute(const PVynContext& context);

  void DoUpdate() override;

  TVynParams Params;
  /// The standard roles that may use the action; empty for any.
  TVynActionRoles Roles;
  TVynExecuteEvent OnPrepare;
  /// Takes the place of the handler's Execute, and of the plain action's OnExecute.
  TVynExecuteEvent OnExecute;

protected:
  void DoExecute() override;

private:
  TVynMarketType fMarket;
  std::int64_t fOrderMethods;
  QPointer<QObject> fActivator;
  int fEnabler = -1;
};

/// A context action that runs its own OnExecute.
class TVynSimpleAction : public TVynContextAction {
  Q_OBJECT

public:
  using TVynContextAction::TVynContextAction;
};

struct TExecuteInfo {
  QString transaction;
  QString store;
  QString confirmation;
  TVynExecuteOptions options;
  TVynActionItems browsers;
  TKelmaJobDoneEvent onExecuted;
};

/// Sends an engine transaction or, with eoDialog, opens a transaction dialog.
class TVynExecuteAction : public TVynContextAction {
  Q_OBJECT
  Q_PROPERTY(QString Confirmation MEMBER Confirmation)

public:
  TVynExecuteAction(QObject* owner, const TContextInfo& info, const TExecuteInfo& execute);

  PVynContext CreateContext() override;
  /// Whether one of the Browsers opened the window, and that has the single record which the item may require.
  bool AvailableIn(const IVynDisplay* display) const;

  QString Transaction;
  /// Empty for the main store.
  QString Store;
  /// The subject of the question; "<NAME>" stands for that parameter's value.
  QString Confirmation;
  TVynExecuteOptions Options;
  /// The browse actions in whose windows the action is available.
  TVynActionItems Browsers;
  TKelmaJobDoneEvent OnExecuted;
};

/// The owner's context action of that code, in any letter case, or null.
TVynContextAction* FindContextAction(const QObject* owner, const QString& name);

}  // namespace salvent
