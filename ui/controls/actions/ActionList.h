#pragma once

#include <vector>

#include "ui/controls/actions/ActionEnabler.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/MultiAction.h"
#include "ui/toolkit/forms/ComponentOwner.h"

namespace salvent {

/// A plain action that the access manager can ask about.
class TContainedAction : public TAction, public IContainedAction {
  Q_OBJECT

public:
  using TAction::TAction;

  bool UpdateVisibility() override;
};

/// A second base of a form or module whose actions the role file governs. It declares them as data:
///
///     TVynBrowseAction* Orders = Browse("Orders", {.caption = "&Orders", .image = imgOrders},
///                                       {.table = "ORDERS", .order = "ORDERNO", .actions = OrderGroup});
class TActionList {
public:
  Q_DISABLE_COPY_MOVE(TActionList)

  /// In the order of their declaration.
  std::vector<TAction*> Actions() const;

  /// Asked at every update of a context action. True when it has settled the action's state; otherwise the action's
  /// activator and OnUpdate do.
  virtual bool ActionsUpdate(TVynContextAction& /*action*/) { return false; }

protected:
  explicit TActionList(TComponentOwner& owner) : fOwner(owner) {}
  virtual ~TActionList() = default;

  TAction* Command(const QString& name, const TActionInfo& info, std::function<void()> onExecute = {},
                   std::function<void(TAction&)> onUpdate = {});
  TVynSimpleAction* Simple(const QString& name, const TContextInfo& info);
  TVynBrowseAction* Browse(const QString& name, const TContextInfo& info, const TBrowseInfo& browse);
  TVynExecuteAction* Transact(const QString& name, const TContextInfo& info, const TExecuteInfo& execute);
  TVynMultiAction* Multi(const QString& name, const TActionInfo& info, const TMultiInfo& multi);
  TVynActionGroup* Group(const QString& name, const TVynActionItems& items = {});
  TVynActionEnabler* Enabler(const QString& name, const std::vector<TEnablerInfo>& items);

private:
  TComponentOwner& fOwner;
};

}  // namespace salvent
