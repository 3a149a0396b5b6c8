#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"
#include "ui/controls/render/ShaderManager.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/actions/ActionRights.h"
#include "ui/shell/finder/SecurityFinder.h"
#include "ui/shell/firms/FirmFilter.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/transactions/packets/OrderPacket.h"

// What the modules and the layers below ask of the window.
namespace salvent {
namespace {

constexpr TText NoSecurityChosen{"NoSecurityChosen",
                                 "No instrument is chosen: choose one in Securities, in an order book or on a row of "
                                 "orders or trades."};

}  // namespace

IShaderManager& TfmBaseMain::ShaderManager() {
  return *fShaderManager;
}

TVynMarketType TfmBaseMain::GetCurrentMarket() const {
  const TQRABoard* board = fMDIManager->GetActiveBoard();
  return board ? board->Market : mktAnything;
}

IVynDisplay* TfmBaseMain::GetActiveDisplay() const {
  return fMDIManager ? dynamic_cast<IVynDisplay*>(fMDIManager->GetActiveChild()) : nullptr;
}

PVynContext TfmBaseMain::GetActiveContext() const {
  const IVynDisplay* display = GetActiveDisplay();
  return display ? display->GetContext() : nullptr;
}

TVynContextAction* TfmBaseMain::FindContextAction(const QString& code) {
  QPointer<TVynContextAction>& known = fContextActions[code];
  if (!known || !SameText(known->objectName(), code)) known = fBrdMgr->FindContextAction(this, code);
  return known;
}

TVynBrowseAction& TfmBaseMain::BrowseAction(const QString& name) {
  auto* action = qobject_cast<TVynBrowseAction*>(FindContextAction(name));
  if (!action) throw EListError(Format("There is no table action \"%s\"", name));
  return *action;
}

void TfmBaseMain::Prepare(const PVynContext& context) {
  Module<TActionHost>().Prepare(*context);
}

void TfmBaseMain::Execute(const PVynContext& context) {
  Module<TActionHost>().Execute(context);
}

void TfmBaseMain::MergeContext(IVynContext& context) {
  Module<TActionHost>().MergeContext(context);
}

TModalResult TfmBaseMain::ShowDialog(const TClassDescriptor* dialogClass, const TVynParams& params, TDialogMode mode,
                                     const QString& confirmation) {
  return Module<TActionHost>().ShowDialog(dialogClass, MainStore(), params, mode, confirmation);
}

void TfmBaseMain::ExecuteNoUI(const QString& transaction, const TVynParams& params, const TKelmaJobDoneEvent& onDone,
                              std::int64_t tag) {
  if (onDone) {
    fUlmarManager->Execute(transaction, params, onDone, tag);
  } else {
    fUlmarManager->Execute(transaction, params, {this, &TfmBaseMain::OnTransactionExecuted}, tag, kjfEmergentRefresh);
  }
}

bool TfmBaseMain::ContextActionUpdate(TVynContextAction& action, const TActionEnabledEvent& enabled) {
  return Module<TActionHost>().ContextActionUpdate(action, enabled);
}

bool TfmBaseMain::FirmAcceptedForFilter(const QString& firmId) const {
  return IsAdministrator() || Module<TFirmFilter>().IsLowerLevelFirm(firmId);
}

void TfmBaseMain::PrepareTraderWithdrawParams(TVynParams& params, const QString& name) const {
  if (!MayActForOtherTraders()) params.Delete(name);
}

bool TfmBaseMain::MayActForOtherTraders() const {
  // The engine's user-type bits of the firm's managers, group managers and administrators.
  constexpr std::uint32_t ManagerBits = 0x08080002;
  return IsAdministrator() || (AccessManager().UserType() & ManagerBits) != 0;
}

void TfmBaseMain::FirmPositionsUpdate(TAction& action) {
  Module<TFirmFilter>().FirmPositionsUpdate(action);
}

bool TfmBaseMain::ActionAccessible(TVynContextAction* action) const {
  const TKelmaIface* market = fUlmarManager->Market();
  if (!action || !market || AccessManager().UserRoleSafe().isEmpty()) return false;
  return AccessManager().Accessible(action, fUlmarManager->MarketType(),
                                    market->GetAvailableOrderMethods(action->Market()));
}

void TfmBaseMain::GetOrderPackets(TOrderPacketManager& manager) {
  manager.Clear();
  BroadcastManager().Broadcast(TGetOrderPacketsBroadcast(manager));
  Notify(&TShellModule::GetOrderPackets, manager);
}

void TfmBaseMain::GrantActionPermissions(const QString& role, TVynMarketTypes markets, std::int64_t orderMethods) {
  // The menus follow their items, some of which the modules show and hide.
  Notify(&TShellModule::UpdateActions);
  Module<TActionRights>().Grant(role, markets, orderMethods);
}

void TfmBaseMain::UpdateActionPermissions(bool force) {
  Module<TActionRights>().UpdateActionPermissions(force);
}

void TfmBaseMain::SwitchCurrentMarket(bool reset) {
  Module<TActionRights>().SwitchCurrentMarket(reset);
}

void TfmBaseMain::HandleEvent(const TMDIEvent& event) {
  if (event.Event == TMDIEventType::mdiBoardSwitch) SwitchCurrentMarket(false);
}

TVynRecord* TfmBaseMain::FindSecurity(TVynRecord* row) const {
  return Module<TSecurityFinder>().FindSecurity(row, {});
}

TVynRecord* TfmBaseMain::FindSecurity(const TVynParams& params) const {
  return Module<TSecurityFinder>().FindSecurity(params, {});
}

void TfmBaseMain::EnableForChosenSecurity(TAction& action) const {
  const IVynBrowser* browser = GetActiveBrowser();
  if (browser && (FindSecurity(browser->GetCurrent()) || FindSecurity(browser->GetBrowseContext()->GetParams()))) {
    action.setEnabled(true);
  } else {
    action.Refuse(NoSecurityChosen);
  }
}

QChar TfmBaseMain::GetSecInstrType(const TVynRecord* security) const {
  if (!security) return u'?';
  if (const TVynColumn* type = security->Table()->Columns().Find("INSTRTYPE")) return security->AsChar(type);

  const TKelmaMessage* instruments = fUlmarManager->Market()->InstrTable;
  const TVynRecord* instrument =
      instruments ? instruments->VynTable->Records().Find({security->GetDataN("INSTRID")}) : nullptr;
  return instrument ? instrument->AsChar("INSTRTYPE", u'?') : u'?';
}

void TfmBaseMain::EnumOrderTypes(QStringList& list, TVynRecord* row, IVynDisplay* display) {
  fBrdMgr->Broadcast(TEnumOrderTypesBroadcast(list, row, display));
}

template <class Observer, class Call>
void TfmBaseMain::NotifyWindows(const Call& call) {
  const auto notify = [&](QObject* window) {
    if (auto* observer = dynamic_cast<Observer*>(window)) call(*observer);
  };
  for (const auto& child : fMDIManager->Children()) notify(child);
  for (const auto& form : Forms()) notify(form);
}

void TfmBaseMain::NotifySettingsChanged() {
  fBrdMgr->Broadcast(irSettingsChanged);
  NotifyWindows<ISettingsObserver>([](ISettingsObserver& observer) { observer.SettingsChanged(); });
}

void TfmBaseMain::NotifyValueSetsChanged(TValueSetTypes types) {
  const bool used = Settings().Profile().UseValueSets;
  NotifyWindows<IValueSetObserver>([&](IValueSetObserver& observer) { observer.ValueSetsChanged(used, types); });
}

}  // namespace salvent
