#include "ui/desktop/modules/BroadcastManager.h"

#include "platform/Text.h"
#include "ui/desktop/modules/BaseActionsModule.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/Form.h"

namespace salvent {
namespace {

/// The component first, then the modules.
std::vector<const QObject*> Owners(const QObject* component) {
  std::vector<const QObject*> owners;
  if (component) owners.push_back(component);
  owners.insert(owners.end(), TmdlBaseActions::All().begin(), TmdlBaseActions::All().end());
  return owners;
}

template <class Action>
Action* FindInModules(const QObject* component, const QString& name) {
  for (const QObject* owner : Owners(component)) {
    // Most children are widgets and actions of other names: the name rules them out before the cast.
    for (QObject* child : owner->children()) {
      if (!SameText(child->objectName(), name)) continue;
      if (auto* action = qobject_cast<Action*>(child)) return action;
    }
  }
  return nullptr;
}

}  // namespace

TBroardcastManager::TBroardcastManager(TActionList* mainActions) : fMainActions(mainActions) {
  for (TmdlBaseActions* module : TmdlBaseActions::All()) RegisterListener(*module);
  for (const auto& form : Forms()) {
    if (auto* listener = dynamic_cast<IBroadcastListener*>(form.data())) RegisterListener(*listener);
  }
}

std::vector<TActionList*> TBroardcastManager::ActionLists() const {
  std::vector<TActionList*> lists;
  if (fMainActions) lists.push_back(fMainActions);
  for (const auto& [listener, list] : fActionLists) lists.push_back(list);
  return lists;
}

TAction* TBroardcastManager::FindAction(const QObject* component, const QString& name) const {
  return FindInModules<TAction>(component, name);
}

std::unordered_map<QString, TAction*, TextHash, TextEqual> TBroardcastManager::ActionsByName(
    const QObject* component) const {
  std::unordered_map<QString, TAction*, TextHash, TextEqual> actions;
  for (const QObject* owner : Owners(component)) {
    for (QObject* child : owner->children()) {
      if (auto* action = qobject_cast<TAction*>(child)) actions.try_emplace(action->objectName(), action);
    }
  }
  return actions;
}

TVynContextAction* TBroardcastManager::FindContextAction(const QObject* component, const QString& name) const {
  return FindInModules<TVynContextAction>(component, name);
}

void TBroardcastManager::ListenerRegistered(IBroadcastListener& listener) {
  auto* list = dynamic_cast<TActionList*>(&listener);
  if (list && list != fMainActions) fActionLists.emplace_back(&listener, list);
}

void TBroardcastManager::ListenerWithdrawn(const IBroadcastListener* listener) {
  std::erase_if(fActionLists, [listener](const auto& entry) { return entry.first == listener; });
}

}  // namespace salvent
