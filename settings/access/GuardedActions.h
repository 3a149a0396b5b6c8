#pragma once

#include <cstdint>

#include <QObject>

#include "store/criteria/MarketType.h"

// To the access manager an action is a QObject, known by its object name, that may implement one of these.
namespace salvent {

/// An action that applies to one market and, unless its mask is 0, to certain order methods.
class IContextAction {
public:
  virtual ~IContextAction() = default;

  virtual TVynMarketType Market() const = 0;
  virtual void SetMarket(TVynMarketType market) = 0;
  virtual std::int64_t OrderMethods() const = 0;
};

/// An action that stands for several others.
class IMultiAction {
public:
  virtual ~IMultiAction() = default;

  /// An item without an action is null.
  virtual QObjectList ItemActions() const = 0;
};

/// Any other action of an action list.
class IContainedAction {
public:
  virtual ~IContainedAction() = default;

  /// Runs the action's update handler and tells whether it is visible then.
  virtual bool UpdateVisibility() = 0;
};

/// Implemented by an owner of actions that decides itself on those that the role file doesn't list.
class IExtAccessManager {
public:
  virtual ~IExtAccessManager() = default;

  virtual bool ActionAccessible(const QObject& action, const QString& role) = 0;
};

}  // namespace salvent
