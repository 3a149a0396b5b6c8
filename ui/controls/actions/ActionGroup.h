#pragma once

#include <vector>

#include <QPointer>

#include "platform/FlagSet.h"
#include "ui/toolkit/actions/Action.h"

namespace salvent {

enum class TVynActionOption {
  aoRequireRecord,
  aoDefault,  ///< What a double click on the row runs.
  aoNoImage,
  aoBuySell,
  aoCanBeHidden,
};
using enum TVynActionOption;
using TVynActionOptions = FlagSet<TVynActionOption>;

/// An action with options: `Withdraw`, `{Edit, aoDefault}`, or `nullptr` for a separator. It outlives its action.
struct TVynActionItem {
  TVynActionItem(TAction* action, TVynActionOptions options = {}) : Action(action), Options(options) {}

  QPointer<TAction> Action;
  TVynActionOptions Options;
};

/// An ordered list of actions, which it doesn't own.
class TVynActionItems : public std::vector<TVynActionItem> {
public:
  using vector::vector;

  /// -1 when absent.
  int IndexOf(const TAction* action) const;
  TVynActionItem* FindItem(const TAction* action);
  void UpdateActions() const;
};

/// A named list of row actions that several browse actions may share, and other modules add to.
class TVynActionGroup : public QObject {
  Q_OBJECT

public:
  TVynActionGroup(QObject* owner, TVynActionItems items) : QObject(owner), Items(std::move(items)) {}

  TVynActionItems Items;
};

}  // namespace salvent
