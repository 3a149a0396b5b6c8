#include "ui/controls/actions/ActionList.h"

namespace salvent {

bool TContainedAction::UpdateVisibility() {
  // Hidden is what the role asked last time, or what the update handler answered then: ask the handler afresh.
  setVisible(true);
  Update();
  return isVisible();
}

std::vector<TAction*> TActionList::Actions() const {
  std::vector<TAction*> actions;
  for (QObject* component : fOwner.Components()) {
    if (auto* action = qobject_cast<TAction*>(component)) actions.push_back(action);
  }
  return actions;
}

TAction* TActionList::Command(const QString& name, const TActionInfo& info, std::function<void()> onExecute,
                              std::function<void(TAction&)> onUpdate) {
  auto* action = fOwner.Add<TContainedAction>(name, info);
  action->OnExecute = std::move(onExecute);
  action->OnUpdate = std::move(onUpdate);
  return action;
}

TVynSimpleAction* TActionList::Simple(const QString& name, const TContextInfo& info) {
  return fOwner.Add<TVynSimpleAction>(name, info);
}

TVynBrowseAction* TActionList::Browse(const QString& name, const TContextInfo& info, const TBrowseInfo& browse) {
  return fOwner.Add<TVynBrowseAction>(name, info, browse);
}

TVynExecuteAction* TActionList::Transact(const QString& name, const TContextInfo& info, const TExecuteInfo& execute) {
  return fOwner.Add<TVynExecuteAction>(name, info, execute);
}

TVynMultiAction* TActionList::Multi(const QString& name, const TActionInfo& info, const TMultiInfo& multi) {
  return fOwner.Add<TVynMultiAction>(name, info, multi);
}

TVynActionGroup* TActionList::Group(const QString& name, const TVynActionItems& items) {
  return fOwner.Add<TVynActionGroup>(name, items);
}

TVynActionEnabler* TActionList::Enabler(const QString& name, const std::vector<TEnablerInfo>& items) {
  return fOwner.Add<TVynActionEnabler>(name, items);
}

}  // namespace salvent
