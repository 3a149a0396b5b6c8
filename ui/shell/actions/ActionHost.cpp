#include "ui/shell/actions/ActionHost.h"

#include <algorithm>

#include "engine/UlmarManager.h"
#include "settings/Edition.h"
#include "settings/access/AccessManager.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/RowNames.h"
#include "ui/transactions/framework/BaseTEDialog.h"
#include "ui/transactions/framework/TransConfirmation.h"

namespace salvent {
namespace {

/// What needs no connection.
bool IsOfflineAction(const QString& code) {
  static const QStringList codes = {"TransLog",       "OrderPacket",      "AcceptPacket",  "SaveToPacket",
                                    "BoardTotals",    "SecTotals",        "EditValueSets", "FoundSecurities",
                                    "AggTradesChart", "ViewPurgedOrders", "ServerInfo"};
  return codes.contains(code);
}

QString WindowKind(const IVynContext& context) {
  if (dynamic_cast<const IVynBrowseContext*>(&context)) return "Table";
  if (dynamic_cast<const IVynChartContext*>(&context)) return "Chart";
  return dynamic_cast<const IVynWebViewContext*>(&context) ? "WebView" : "";
}

QString ExpandConfirmation(QString text, const TVynParams& params) {
  for (const TVynParam& param : params) {
    text.replace('<' + param.Name() + '>', VarToStr(param.Value()), Qt::CaseInsensitive);
  }
  return text;
}

/// The row that a row command acts on, as the confirmation names it, unless its prompt has named it already.
QString ChosenRowName(TfmBaseMain& main, const IVynContext& context, const QString& prompt) {
  const auto* action = qobject_cast<const TVynContextAction*>(main.FindAction(context.GetSource()));
  const bool fromRow = action && std::ranges::any_of(action->Params, [](const TVynParam& param) {
                         const QString value = VarToStr(param.Value());
                         return value.startsWith('%') && !value.startsWith("%%");
                       });
  const IVynBrowser* browser = fromRow ? main.GetActiveBrowser() : nullptr;
  const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
  const QString whole = row ? NameRow(*row) : QString();
  const QString name = CodeNamedIn(whole, prompt) ? QString() : WithoutNumberNamedIn(whole, prompt);
  return name.isEmpty() ? QString() : ' ' + name;
}

template <class Query>
bool Ask(TBroadcastBus& bus, Query query) {
  bus.Broadcast(query);
  return query.Handled;
}

}  // namespace

void TActionHost::Prepare(IVynContext& context) {
  IVynDisplay* display = Main.GetActiveDisplay();
  if (display && Main.MDIManager().Status() == mdiRegular) display->FillParams(context.GetParams());
  MergeContext(context);
}

void TActionHost::MergeContext(IVynContext& context) {
  const TVynMarketType market = context.GetMarket();
  Main.GlobalParams.Put("MARKETID",
                        NameOfMarket(market == mktAnything || market == mktNone ? Main.GetCurrentMarket() : market));
  MergeParams(context.GetParams(), Main.GlobalParams);
}

void TActionHost::MergeParams(TVynParams& params, const TVynParams& source) {
  for (int index = params.Count() - 1; index >= 0; --index) {
    TVynParam& param = params[index];
    if (param.Enabled() && !Resolve(param, source) && !Main.DoMergeParams(param)) params.Delete(index);
  }
}

bool TActionHost::Resolve(TVynParam& param, const TVynParams& source) {
  const auto take = [&param](Variant value) {
    param.SetValue(std::move(value));
    return true;
  };
  const TVynParam& firm = Main.FirmFilter();
  for (int entry = 0; entry < GetParamValueCount(param); ++entry) {
    const QString text = VarToStr(GetParamValue(param, entry));
    if (text.startsWith("%%")) {
      if (const TVynParam* global = source.Find(text.mid(2))) return take(global->Value());
    } else if (text.startsWith('%')) {
      if (firm.Enabled() && SameText(firm.Name(), text.mid(1))) return take(firm.Value());
      // The window's stored parameters follow.
      if (Main.MDIManager().Status() == mdiLoading) return take(text);
    } else {
      return entry == 0 || take(text);
    }
  }
  return false;
}

void TActionHost::Execute(const PVynContext& context) {
  if (dynamic_cast<IVynDisplayContext*>(context.get())) return OpenWindow(context);

  auto* transaction = dynamic_cast<IVynExecuteContext*>(context.get());
  if (!transaction) throw Exception("Context type unknown! It`s time to implement");
  transaction->GetOptions().Has(eoDialog) ? OpenDialog(*transaction) : Send(*transaction);
}

void TActionHost::OpenWindow(const PVynContext& context) {
  const TChildClass* factory = TfrBaseChild::GetChildFactory(WindowKind(*context));
  if (!factory) return;
  TfrBaseChild* window = Main.MDIManager().AppendChild(&factory->GetChildClass(context->GetSource()), context);
  if (window) window->Display();
}

void TActionHost::OpenDialog(IVynExecuteContext& context) {
  const TClassDescriptor* dialogClass = FindDialogClass(context.GetTransaction());
  if (!dialogClass) throw Exception(Format("Class %s not found", context.GetTransaction()));
  TVynStore& store = context.GetStore() ? *context.GetStore() : Main.MainStore();
  ShowDialog(dialogClass, store, context.GetParams(), dmEnter, context.GetConfirmation());
}

TModalResult TActionHost::ShowDialog(const TClassDescriptor* dialogClass, TVynStore& store, const TVynParams& params,
                                     TDialogMode mode, const QString& confirmation) {
  if (!dialogClass) {
    TdlgBaseTE::NoSuitableBoardsError();
    return mrCancel;
  }
  const auto* transactionClass = dynamic_cast<const TTransactionDialogClass*>(dialogClass);
  if (!transactionClass) throw Exception(Format("Transaction dialog class is not supported (%s)", dialogClass->Name()));

  TTransDialogArgs args = DialogArgs(mode);
  args.store = &store;
  TdlgBaseTransaction* dialog = transactionClass->Open(args);
  if (!confirmation.isEmpty()) dialog->ConfirmMessage = confirmation;
  dialog->RestoreParams(params);
  return dialog->ShowModal();
}

void TActionHost::Send(IVynExecuteContext& context) {
  const TVynParams& params = context.GetParams();
  if (!context.GetConfirmation().isEmpty()) {
    const TVynExecuteOptions options = context.GetOptions();
    TConfirmFlags flags;
    flags.Set(cfForce, options.Has(eoForceConfirm));
    flags.Set(cfConfirm, options.Has(eoDoubleConfirm));
    QString prompt = ExpandConfirmation(context.GetConfirmation(), params);
    const QString chosen = ChosenRowName(Main, context, prompt);
    TConfirmOptions confirm{.helpContext = context.GetHelpContext()};
    // A prompt that asks a question of its own ends on a word that no name may follow ("... Continue"): the row's
    // name goes on a line of its own under the question.
    if (!prompt.contains('?')) {
      prompt += chosen;
    } else if (!chosen.isEmpty()) {
      confirm.objects << chosen.trimmed();
    }
    const TModalResult answer = ConfirmTransactionEx(&Main, prompt, context.GetTransaction(),
                                                     options.Has(eoHideParams) ? TVynParams() : params, flags, confirm);
    if (answer != mrYes && answer != mrOk) return;
  }
  Main.ExecuteNoUI(context.GetTransaction(), params, context.GetOnExecuted());
}

const TClassDescriptor* TActionHost::FindDialogClass(const QString& name) const {
  const TClassDescriptor* ofMarket =
      SupportedMarketTypes.Count() > 1 ? FindClass(name + NameOfMarket(Main.GetCurrentMarket())) : nullptr;
  return ofMarket ? ofMarket : FindClass(name);
}

bool TActionHost::ContextActionUpdate(TVynContextAction& action, const TActionEnabledEvent& enabled) {
  bool usable = action.isVisible();
  if (usable) {
    const std::optional<bool> own = enabled ? enabled(action) : std::nullopt;
    usable = own ? *own : MayRun(action);
  }
  if (usable && (action.OnUpdate || action.Activator())) return false;
  action.setEnabled(usable);
  return true;
}

bool TActionHost::MayRun(const TVynContextAction& action) const {
  const bool allowed = Main.AllowedToOpenTables() || (Main.Session.OfflineMode && IsOfflineAction(action.Code()));
  return allowed && !UlmarManager().Principal().JobQueue().Waiting();
}

void TActionHost::CheckActionPresence(TVynContextAction* action, bool present) {
  if (const auto* browse = qobject_cast<TVynBrowseAction*>(action)) {
    present = present && Main.MainStore().Tables().Find(browse->Table);
  } else if (const auto* execute = qobject_cast<TVynExecuteAction*>(action)) {
    present = present && HasTransaction(*execute);
  }
  if (action) AccessManager().UpdateAccessible(action, present);
}

void TActionHost::CheckActionPresence(const std::vector<TAction*>& actions) {
  for (TAction* action : actions) {
    if (auto* context = qobject_cast<TVynContextAction*>(action)) CheckActionPresence(context);
  }
}

void TActionHost::CheckActionPresence(TVynBrowseAction* action, const QStringList& columns) {
  TVynTable* table = action ? Main.MainStore().Tables().Find(action->Table) : nullptr;
  const auto hasColumn = [table](const QString& name) { return table->Columns().Find(name) != nullptr; };
  CheckActionPresence(action, table && std::ranges::all_of(columns, hasColumn));
}

bool TActionHost::HasTransaction(const TVynExecuteAction& action) const {
  QString name = action.Transaction;
  if (action.Options.Has(eoDialog)) {
    const auto* dialogClass = dynamic_cast<const TTransactionDialogClass*>(FindDialogClass(name));
    name = dialogClass ? dialogClass->DefaultTransName() : QString();
  }
  return name.isEmpty() || UlmarManager().FindTransaction(name);
}

bool TActionHost::ExecuteHostAction(const QString& command, const TVynParams& params) {
  return Ask(Main.BroadcastManager(), TExecuteActionBroadcast(command, &params, nullptr));
}

bool TActionHost::ExecuteHostAction(const QString& command, TVynRecord* row) {
  return Ask(Main.BroadcastManager(), TExecuteActionBroadcast(command, nullptr, row));
}

}  // namespace salvent
