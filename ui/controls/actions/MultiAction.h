#pragma once

#include "settings/access/GuardedActions.h"
#include "ui/controls/actions/ActionGroup.h"

namespace salvent {

enum class TMultiActionOption {
  maCaption,  ///< Keeps its own caption and hint.
  maBorrowImage,
};
using enum TMultiActionOption;
using TMultiActionOptions = FlagSet<TMultiActionOption>;

struct TMultiInfo {
  TVynActionItems items;
  TMultiActionOptions options;
  TAction* defaultAction = nullptr;
};

/// Stands for the first usable one of several actions: one button for whichever variant suits the active window.
class TVynMultiAction : public TAction, public IMultiAction {
  Q_OBJECT

public:
  TVynMultiAction(QObject* owner, const TActionInfo& info, const TMultiInfo& multi);

  /// The action that it stood for at the last update, or null.
  TAction* ActiveAction() const { return fActiveAction; }
  QObjectList ItemActions() const override;

  TVynActionItems Items;
  TMultiActionOptions Options;
  /// Preferred when no item is enabled.
  QPointer<TAction> DefaultAction;

protected:
  void DoUpdate() override;
  void DoExecute() override;

private:
  TAction* Choose() const;
  void Borrow(TAction* action);

  QPointer<TAction> fActiveAction;
};

}  // namespace salvent
