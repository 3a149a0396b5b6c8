#include "ui/controls/actions/MultiAction.h"

namespace salvent {

TVynMultiAction::TVynMultiAction(QObject* owner, const TActionInfo& info, const TMultiInfo& multi)
    : TAction(owner, info), Items(multi.items), Options(multi.options), DefaultAction(multi.defaultAction) {}

QObjectList TVynMultiAction::ItemActions() const {
  QObjectList actions;
  for (const TVynActionItem& item : Items) actions.append(item.Action);
  return actions;
}

void TVynMultiAction::DoUpdate() {
  Items.UpdateActions();
  Borrow(Choose());
}

TAction* TVynMultiAction::Choose() const {
  for (const TVynActionItem& item : Items) {
    if (item.Action && item.Action->isVisible() && item.Action->isEnabled()) return item.Action;
  }
  if (DefaultAction) {
    if (Items.IndexOf(DefaultAction) < 0) DefaultAction->Update();
    if (DefaultAction->isVisible()) return DefaultAction;
  }
  for (const TVynActionItem& item : Items) {
    if (item.Action && item.Action->isVisible()) return item.Action;
  }
  return nullptr;
}

void TVynMultiAction::Borrow(TAction* action) {
  fActiveAction = action;
  setEnabled(action && action->isEnabled());
  // None may run: the first that knows why speaks for them all.
  for (const TVynActionItem& item : Items) {
    if (isEnabled()) break;
    if (item.Action && item.Action->isVisible() && !item.Action->Refusal().isEmpty()) {
      Refuse(item.Action->Refusal());
      break;
    }
  }
  if (!action) return;
  if (!Options.Has(maCaption)) {
    setText(action->text());
    SetHint(action->Hint());
  }
  setCheckable(action->isCheckable());
  setChecked(action->isChecked());
  HelpContext = action->HelpContext;
  if (Options.Has(maBorrowImage)) SetImageIndex(action->ImageIndex());
}

void TVynMultiAction::DoExecute() {
  if (fActiveAction) fActiveAction->Execute();
}

}  // namespace salvent
