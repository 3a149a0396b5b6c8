#include "ui/desktop/modules/BaseActionsModule.h"

#include "engine/QELConsts.h"
#include "platform/Text.h"
#include "settings/Edition.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/toolkit/forms/Form.h"

namespace salvent {
namespace {

std::vector<TmdlBaseActions*>& Modules() {
  static std::vector<TmdlBaseActions*> modules;
  return modules;
}

}  // namespace

TmdlBaseActions::TmdlBaseActions(QObject* owner)
    : TDataModule(owner), TActionList(static_cast<TComponentOwner&>(*this)) {
  Modules().push_back(this);
}

TmdlBaseActions::~TmdlBaseActions() {
  std::erase(Modules(), this);
}

const std::vector<TmdlBaseActions*>& TmdlBaseActions::All() {
  return Modules();
}

QString TmdlBaseActions::ModuleID() const {
  const QString name = ClassName();
  return StartsText(u"Tmdl", name) ? name.mid(4) : name;
}

void TmdlBaseActions::HandleBroadcast(TBroadcast& broadcast) {
  if (broadcast.Reason() == irFormCreate) JoinMainForm(broadcast.As<TFormCreateBroadcast>().MainForm);
}

void TmdlBaseActions::JoinMainForm(TForm& mainForm) {
  setParent(&mainForm);
  fHost = dynamic_cast<IActionsModuleHost*>(&mainForm);
  if (!fHost) throw EInvalidOperation(Format("Owner of '%s' MUST implement IActionsModuleHost", ClassName()));
  // A shortcut works only for an action that a window holds.
  for (TAction* action : Actions()) mainForm.addAction(action);
}

bool TmdlBaseActions::ActionsUpdate(TVynContextAction& action) {
  if (fHost) return fHost->ContextActionUpdate(action, [this](TVynContextAction& own) { return ActionEnabled(own); });
  action.setEnabled(false);
  return true;
}

std::function<void(TAction&)> TmdlBaseActions::SuspensionUpdate(const char* column, bool suspends) {
  return [this, column, suspends](TAction& action) {
    Host().VynExecuteActionUpdate(action);
    if (action.isEnabled()) action.setEnabled(ChangesSuspension(Host().GetActiveBrowser(), column, suspends, false));
  };
}

IActionsModuleHost& TmdlBaseActions::Host() const {
  if (!fHost) throw EInvalidOperation(Format("%s has no host yet", ClassName()));
  return *fHost;
}

}  // namespace salvent
