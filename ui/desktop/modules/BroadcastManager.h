#pragma once

#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/broadcast/BroadcastBus.h"
#include "platform/Text.h"

class QObject;

namespace salvent {

class TAction;
class TActionList;
class TVynContextAction;

/// The main window's bus. It also knows the action lists of its listeners, and finds actions by name in all modules.
class TBroardcastManager : public TBroadcastBus {
public:
  /// Registers the modules, then the forms, that exist and listen. `mainActions` may be null.
  explicit TBroardcastManager(TActionList* mainActions);

  /// The main window's list first.
  std::vector<TActionList*> ActionLists() const;

  // These look among the component's own actions first, ignore letter case, and give null when there is none.
  TAction* FindAction(const QObject* component, const QString& name) const;
  TVynContextAction* FindContextAction(const QObject* component, const QString& name) const;
  /// What FindAction gives for each name, for many names at once. It holds while no action comes or goes.
  std::unordered_map<QString, TAction*, TextHash, TextEqual> ActionsByName(const QObject* component) const;

protected:
  void ListenerRegistered(IBroadcastListener& listener) override;
  void ListenerWithdrawn(const IBroadcastListener* listener) override;

private:
  TActionList* fMainActions;
  std::vector<std::pair<const IBroadcastListener*, TActionList*>> fActionLists;
};

}  // namespace salvent
