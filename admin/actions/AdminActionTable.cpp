#include "admin/actions/AdminActionTable.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/WordForms.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "settings/Edition.h"
#include "settings/access/AccessManager.h"
#include "store/VynData.h"
#include "store/views/VynBookmarks.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/MultiAction.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/actions/RowNames.h"
#include "ui/shell/firms/FirmFilter.h"
#include "ui/shell/schedule/ScheduleCommands.h"
#include "ui/transactions/framework/TransConfirmation.h"
#include "ui/transactions/packets/MultipleExecuteDialog.h"

namespace salvent {
namespace {

const QStringList BankAccWindows = {"BankAcc", "FirmBankAcc"};
const QStringList TrdAccWindows = {"TrdAcc", "FirmTrdAcc"};
const QStringList UserWindows = {"Users", "FirmUsers", "RiskUsers", "RiskFirmUsers"};

bool ShownIn(const IVynBrowser* browser, const QStringList& codes) {
  return browser && IndexText(SourceOf(browser), codes) >= 0;
}

int MarkedCount(const IVynBrowser* browser) {
  const TVynGridBookmarks* marked = browser ? browser->GetSelection() : nullptr;
  return marked ? marked->Count() : 0;
}

/// The windows in whose row menus an action of the rule stands, beside those that it names.
QStringList RowMenuWindows(TAdminRule rule) {
  switch (rule) {
    case arSecurity: return {"Secs"};
    case arPosition: return {"Positions"};
    case arOrdinaryFirm: return {"Firms", "RiskFirms"};
    case arSecondLevel: return TrdAccWindows;
    case arMarkedOrCurrent:
    case arMarked: return BankAccWindows;
    case arMarkedUsers: return UserWindows;
    default: return {};
  }
}

}  // namespace

TAdminModule::TAdminModule(TfmBaseMain& main, std::vector<TAdminAction> actions, std::vector<TAdminGroup> groups)
    : TShellModule(main), fActions(std::move(actions)), fGroups(std::move(groups)) {
  for (const TAdminAction& row : fActions) Declare(row);
  for (const TAdminGroup& group : fGroups) {
    TVynActionItems items;
    for (const char* item : group.items) items.emplace_back(FindContextAction(this, item));
    TMultiActionOptions options;
    options.Set(maBorrowImage, group.borrowImage);
    Multi(group.name, {.caption = group.caption, .category = "Actions", .image = group.image},
          {.items = items,
           .options = options,
           .defaultAction = group.defaultAction ? FindContextAction(this, group.defaultAction) : nullptr});
  }
}

void TAdminModule::Declare(const TAdminAction& row) {
  TContextInfo info{.caption = row.caption,
                    .category = row.category,
                    .image = row.image,
                    .shortcut = row.shortcut,
                    .helpContext = row.helpContext,
                    .params = row.params,
                    .roles = row.roles,
                    .orderMethods = row.orderMethods};
  const TAdminRule rule = row.rule;
  if (rule != arAnywhere) {
    info.onUpdate = [this, rule, change = row.change](TAction& action) {
      const auto* execute = qobject_cast<const TVynExecuteAction*>(&action);
      action.setEnabled(execute && RuleHolds(rule, *execute) && WouldChange(change));
    };
  }
  const QString name = row.name;
  if (row.mass) {
    info.onExecute = [this, name](const PVynContext& context) {
      if (const auto* action = qobject_cast<const TVynExecuteAction*>(FindContextAction(this, name)))
        ExecuteForMarkedRows(*action, context);
    };
  }
  Transact(row.name, info, {.transaction = row.transaction, .confirmation = row.confirmation, .options = row.options});
}

bool TAdminModule::RuleHolds(TAdminRule rule, const TVynExecuteAction& action) const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynRecord* current = browser ? browser->GetCurrent() : nullptr;
  switch (rule) {
    case arAnywhere: return true;
    case arBrowsers: return action.AvailableIn(Main.GetActiveDisplay());
    case arSecurity: return TScheduleCommands::AdminSecOperationsEnabled(browser);
    case arPosition: return current && SameText(current->Table()->Name(), "POSITIONS");
    case arUpperLimit: return false;
    case arOrdinaryFirm:
      return ShownIn(browser, {"Firms", "RiskFirms"}) && SingleRecOpEnabled(browser) &&
             TFirmFilter::IsOrdinaryFirm(current);
    case arSecondLevel: {
      if (!current || !ShownIn(browser, TrdAccWindows)) return false;
      const TVynColumn* level = current->Table()->Columns().Find("FIRSTLEVEL");
      return !level || current->AsString(level).left(1) == "N";
    }
    case arMarkedOrCurrent:
      return ShownIn(browser, BankAccWindows) &&
             (SingleRecOpEnabled(browser, true) || (MultiRecOpEnabled(browser, true) && MarkedCount(browser) > 0));
    case arMarked:
      return ShownIn(browser, BankAccWindows) && MultiRecOpEnabled(browser, true) && MarkedCount(browser) > 0;
    case arMarkedUsers: return ShownIn(browser, UserWindows) && MultiRecOpEnabled(browser, true);
  }
  return false;
}

bool TAdminModule::WouldChange(const TAdminStateChange& change) const {
  return !change.column || ChangesSuspension(Main.GetActiveBrowser(), change.column, change.suspends, true);
}

bool TAdminModule::Present(TAdminPresence presence, const TVynContextAction& action) {
  const std::uint32_t type = AccessManager().UserType();
  switch (presence) {
    case apAlways: return true;
    case apNever: return false;
    case apUserType100: return (type & 0x100) != 0;
    case apUserType800008: return (type & 0x800008) != 0;
    case apUserType800100: return (type & 0x800100) != 0;
    case apFirmLimits:
      if (KnownMarketTypes.Has(mktCurrency)) return !(AccessManager().AmI("ClearAdmin") && (type & 0x10000101) != 0);
      return (type & 0x10000100) == 0;
    case apMarketKnown: return action.Market() != mktNone;
  }
  return false;
}

void TAdminModule::FormCreate() {
  for (const TAdminAction& row : fActions) {
    auto* action = qobject_cast<TVynExecuteAction*>(FindContextAction(this, row.name));
    TVynActionItems browsers;
    for (const TAdminBrowser& window : row.browsers) {
      auto* browser = qobject_cast<TVynBrowseAction*>(Main.FindAction(window.code));
      if (!browser) continue;
      const TVynActionOptions options = window.requireRecord ? TVynActionOptions{aoRequireRecord} : TVynActionOptions{};
      browsers.emplace_back(browser, options);
      RowMenuOf(*browser)->Items.emplace_back(action, window.byDoubleClick ? options + aoDefault : options);
    }
    action->Browsers = browsers;
    for (const QString& code : RowMenuWindows(row.rule)) {
      if (auto* browser = qobject_cast<TVynBrowseAction*>(Main.FindAction(code)))
        RowMenuOf(*browser)->Items.emplace_back(action);
    }
  }
}

TVynActionGroup* TAdminModule::RowMenuOf(TVynBrowseAction& browser) {
  if (!browser.Actions) browser.Actions = Group("ctx" + browser.Code());
  return browser.Actions;
}

void TAdminModule::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  TActionHost& host = Main.Module<TActionHost>();
  for (const TAdminAction& row : fActions) {
    auto* action = FindContextAction(this, row.name);
    host.CheckActionPresence(action, Present(row.presence, *action));
  }
}

void TAdminModule::ExecuteForMarkedRows(const TVynExecuteAction& action, const PVynContext& context) {
  IVynBrowser* browser = Main.GetActiveBrowser();
  if (!browser) return;
  TVynGridBookmarks* marked = browser->GetSelection();
  TVynRecord* current = browser->GetCurrent();
  if (marked && current && !marked->Contains(current)) marked->Append(current);
  std::vector<TVynRecord*> rows;
  if (marked) {
    for (int i = 0; i < marked->Count(); ++i) rows.push_back(marked->GetItem(i));
  } else if (current) {
    rows.push_back(current);
  }
  const int count = static_cast<int>(rows.size());
  if (count == 0) return;
  // The rows are read before the question, which may outlast them.
  const auto dialog = CreateOwned<TdlgMultipleExecute>(this, UlmarManager());
  QStringList names;
  for (TVynRecord* row : rows) {
    dialog->Add(action.Params, &context->GetParams(), row);
    names.append(NameRow(*row));
  }
  names.removeAll(QString());
  TVynParams extra;
  const QString prompt = Format(Pluralize(action.Confirmation, count), count);
  if (!ConfirmMass(action, prompt, names, *context, extra)) return;
  for (const TVynParam& param : extra) dialog->Put(param.Name(), param.Value());
  dialog->Execute(action.Transaction, true);
}

bool TAdminModule::ConfirmMass(const TVynExecuteAction& action, const QString& prompt, const QStringList& objects,
                               IVynContext& context, TVynParams&) {
  TConfirmFlags flags;
  flags.Set(cfForce, action.Options.Has(eoForceConfirm));
  flags.Set(cfConfirm, action.Options.Has(eoDoubleConfirm));
  const TModalResult answer = ConfirmTransactionEx(
      nullptr, prompt, action.Transaction, action.Options.Has(eoHideParams) ? TVynParams() : context.GetParams(), flags,
      {.objects = objects});
  return answer == mrYes || answer == mrOk;
}

}  // namespace salvent
