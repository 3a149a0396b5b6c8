#include "ui/toolkit/actions/Action.h"

#include <QAbstractButton>
#include <QScopedValueRollback>

#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {
namespace {

/// How many updates that tell the user why an action can't run are under way; those of a command's items run within.
int& TellingDepth() {
  static int depth = 0;
  return depth;
}

QList<QPointer<TAction>>& Instances() {
  static QList<QPointer<TAction>> actions;
  return actions;
}

}  // namespace

TAction::TAction(QObject* owner) : QAction(owner) {
  WatchApplicationEvents();
  Instances().append(this);
  setAutoRepeat(false);
  Connect(this, &QAction::triggered, this, [this] { Triggered(); });
}

TAction::TAction(QObject* owner, const TActionInfo& info) : TAction(owner) {
  Assign(info);
}

TAction::~TAction() {
  Instances().removeOne(this);
}

QList<QPointer<TAction>> TAction::All() {
  return Instances();
}

void TAction::Assign(const TActionInfo& info) {
  setText(info.caption);
  SetHint(info.hint);
  SetImageIndex(info.image);
  setShortcut(QKeySequence(info.shortcut, QKeySequence::PortableText));
  setCheckable(info.autoCheck || info.groupIndex != 0);
  Category = info.category;
  HelpContext = info.helpContext;
  AutoCheck = info.autoCheck;
  GroupIndex = info.groupIndex;
}

void TAction::SetHint(const QString& hint) {
  fHint = hint;
  setToolTip(hint);
}

void TAction::SetImageIndex(int index) {
  if (std::exchange(fImageIndex, index) != index) setIcon(Images().Icon(index));
}

void TAction::SetChecked(bool checked) {
  setCheckable(true);
  setChecked(checked);
  if (!checked || GroupIndex == 0 || !parent()) return;
  for (TAction* other : parent()->findChildren<TAction*>(Qt::FindDirectChildrenOnly)) {
    if (other != this && other->GroupIndex == GroupIndex) other->setChecked(false);
  }
}

void TAction::Update() {
  fRefusal.clear();
  DoUpdate();
}

void TAction::DoUpdate() {
  if (OnUpdate) OnUpdate(*this);
}

bool TAction::TellingWhy() {
  return TellingDepth() > 0;
}

bool TAction::TellRefusal() {
  {
    const QScopedValueRollback telling(TellingDepth(), TellingDepth() + 1);
    Update();
  }
  if (isEnabled() || fRefusal.isEmpty()) return false;
  ShowUntilInput(fRefusal);
  return true;
}

bool TAction::Execute() {
  Update();
  if (!isEnabled()) return false;
  if (AutoCheck) SetChecked(GroupIndex != 0 || !isChecked());
  RequestActionUpdate();
  DoExecute();
  return true;
}

void TAction::DoExecute() {
  // A copy, because a handler may free its action.
  if (const auto handler = OnExecute) handler();
}

void TAction::Triggered() {
  // Qt has toggled the mark already, before the action could be updated.
  if (isCheckable()) setChecked(!isChecked());
  if (!Execute()) TellRefusal();
}

void BindAction(QAbstractButton* button, TAction* action) {
  auto follow = [button, action, wasVisible = true]() mutable {
    button->setText(action->text());
    button->setIcon(action->icon());
    button->setToolTip(action->Hint());
    button->setEnabled(action->isEnabled());
    if (std::exchange(wasVisible, action->isVisible()) != action->isVisible()) button->setVisible(action->isVisible());
    if (action->isCheckable()) button->setChecked(action->isChecked());
  };
  follow();
  button->addAction(action);
  Connect(action, &QAction::changed, button, follow);
  Connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}

}  // namespace salvent
