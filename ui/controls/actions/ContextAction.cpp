#include "ui/controls/actions/ContextAction.h"

#include <algorithm>

#include "platform/Text.h"
#include "store/model/VynStore.h"
#include "ui/controls/actions/ActionEnabler.h"
#include "ui/controls/actions/ActionList.h"
#include "ui/controls/actions/BaseContext.h"
#include "ui/controls/actions/FindSupport.h"
#include "ui/controls/actions/RecordChecks.h"

namespace salvent {
namespace {

class TVynExecuteContext final : public TVynContext<IVynExecuteContext> {
public:
  explicit TVynExecuteContext(TVynExecuteAction& action)
      : TVynContext(action),
        fStore(action.Store.isEmpty() ? nullptr : Stores().GetStore(action.Store)),
        fTransaction(action.Transaction),
        fConfirmation(action.Confirmation),
        fOptions(action.Options),
        fOnExecuted(action.OnExecuted) {}

  TVynStore* GetStore() const override { return fStore; }
  const QString& GetTransaction() const override { return fTransaction; }
  const QString& GetConfirmation() const override { return fConfirmation; }
  TVynExecuteOptions GetOptions() const override { return fOptions; }
  const TKelmaJobDoneEvent& GetOnExecuted() const override { return fOnExecuted; }

private:
  TVynPointer<TVynStore> fStore;
  QString fTransaction;
  QString fConfirmation;
  TVynExecuteOptions fOptions;
  TKelmaJobDoneEvent fOnExecuted;
};

}  // namespace

TVynParams MakeParams(const std::vector<TParamInfo>& declared) {
  TVynParams params;
  for (const TParamInfo& info : declared) {
    TVynParam& param = params.Add(info.name, info.value);
    for (const Variant& item : info.items) param.AddItem(item);
    param.SetRelation(info.relation);
    param.SetOptions(info.options);
    param.SetVisible(info.visible);
  }
  return params;
}

TVynContextAction::TVynContextAction(QObject* owner, const TContextInfo& info)
    : TAction(owner, {info.caption, info.hint, info.category, info.image, info.shortcut, info.helpContext}),
      Params(MakeParams(info.params)),
      Roles(info.roles),
      OnPrepare(info.onPrepare),
      OnExecute(info.onExecute),
      fMarket(info.market),
      fOrderMethods(info.orderMethods),
      fActivator(info.activator) {
  OnUpdate = info.onUpdate;
}

QString TVynContextAction::DisplayCaption() const {
  QString caption = text();
  if (caption.endsWith("...")) caption.chop(3);
  if (const qsizetype mnemonic = caption.indexOf(u'&'); mnemonic >= 0) caption.remove(mnemonic, 1);
  return caption;
}

TVynActionEnabler* TVynContextAction::Activator() const {
  return static_cast<TVynActionEnabler*>(fActivator.data());
}

void TVynContextAction::SetActivator(TVynActionEnabler* activator) {
  fActivator = activator;
}

PVynContext TVynContextAction::CreateContext() {
  return std::make_shared<TVynContext<IVynContext>>(*this);
}

PVynContext TVynContextAction::Prepare() {
  PVynContext context = CreateContext();
  if (auto* handler = FindSupport<IVynHandler>(this)) handler->Prepare(context);
  if (OnPrepare) OnPrepare(context);
  return context;
}

bool TVynContextAction::Execute(const PVynContext& context) {
  if (const auto onExecute = OnExecute) {
    onExecute(context);
    return true;
  }
  auto* handler = FindSupport<IVynHandler>(this);
  if (handler) handler->Execute(context);
  return handler != nullptr;
}

void TVynContextAction::DoExecute() {
  Execute(Prepare());
}

void TVynContextAction::DoUpdate() {
  fEnabler = -1;
  // The list's word is final, so it is asked first: otherwise the buttons would flip twice at every update.
  if (auto* list = dynamic_cast<TActionList*>(parent()); list && list->ActionsUpdate(*this)) return;
  if (TVynActionEnabler* activator = Activator()) fEnabler = activator->HandleAction(*this);
  TAction::DoUpdate();
}

TVynExecuteAction::TVynExecuteAction(QObject* owner, const TContextInfo& info, const TExecuteInfo& execute)
    : TVynContextAction(owner, info),
      Transaction(execute.transaction),
      Store(execute.store),
      Confirmation(execute.confirmation),
      Options(execute.options),
      Browsers(execute.browsers),
      OnExecuted(execute.onExecuted) {}

PVynContext TVynExecuteAction::CreateContext() {
  return std::make_shared<TVynExecuteContext>(*this);
}

bool TVynExecuteAction::AvailableIn(const IVynDisplay* display) const {
  const QString source = SourceOf(display);
  return std::ranges::any_of(Browsers, [&](const TVynActionItem& item) {
    const auto* browser = qobject_cast<const TVynContextAction*>(item.Action.data());
    return display && browser && browser->Code() == source &&
           (!item.Options.Has(aoRequireRecord) || SingleRecOpEnabled(display, true));
  });
}

TVynContextAction* FindContextAction(const QObject* owner, const QString& name) {
  if (!owner) return nullptr;
  for (QObject* child : owner->children()) {
    auto* action = qobject_cast<TVynContextAction*>(child);
    if (action && SameText(action->Code(), name)) return action;
  }
  return nullptr;
}

}  // namespace salvent
