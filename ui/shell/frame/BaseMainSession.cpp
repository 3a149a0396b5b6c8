#include "engine/UlmarManager.h"
#include "engine/session/TransactionResult.h"
#include "foundation/messages/PostMessage.h"
#include "foundation/translation/Texts.h"
#include "foundation/xml/XmlObjects.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "settings/storage/Options.h"
#include "settings/valuesets/ValueSets.h"
#include "ui/controls/render/ShaderManager.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/plugins/UICustomizer.h"
#include "ui/shell/session/BoardSelection.h"
#include "ui/shell/session/SessionFlow.h"
#include "ui/toolkit/forms/Application.h"

// The order in which a session's steps reach the window's modules and the data modules.
namespace salvent {
namespace {

constexpr TText SessionOpeningFailed{"SessionOpeningFailed", "KelmaSessionOpened() raised %s exception."};
constexpr TText SelectingBoards{"SelectingBoards", "Selecting boards..."};
constexpr TText ProfileValuesRefused{"ProfileValuesRefused", "Some values of your profile could not be read"};
constexpr TText ProfileValuesDefaulted{"ProfileValuesDefaulted",
                                       "They take their defaults, and the rest of the profile is loaded: %s."};

}  // namespace

bool TfmBaseMain::AllowedToOpenTables() const {
  return Session.InitState == isInitialized && fUlmarManager->State() == kcsConnected;
}

void TfmBaseMain::OnKelmaStoreCreate(TVynStore& store) {
  Notify(&TShellModule::OnKelmaStoreCreate, store);
  fBrdMgr->Broadcast(irKelmaStoreCreated);
}

void TfmBaseMain::TradeEngineReady() {
  Notify(&TShellModule::TradeEngineReady);
}

void TfmBaseMain::SetInitState(TInitializationState state) {
  if (state == isNone) Session.Reached = {};
  Session.InitState = state;
}

void TfmBaseMain::InitializationDone(TInitMilestone milestone) {
  if (Session.Reached.Has(milestone) || Session.InitState == isInitialized) return;
  Session.Reached.Include(milestone);
  if (!Session.Reached.HasAll({imBoardsSelected, imUserTypeKnown})) return SetInitState(isInitializingStep2);

  try {
    OpenSession();
  } catch (const std::exception& error) {
    if (TAction* disconnect = FindAction("Disconnect")) {
      disconnect->Execute();
    } else {
      fUlmarManager->Disconnect();
    }
    if (!dynamic_cast<const EAbort*>(&error)) {
      MessageDlg(this, ExceptionMessage(error), mtError, {mrClose},
                 {.contentText = SessionOpeningFailed(ExceptionClassName(error))});
    }
  }
}

void TfmBaseMain::OpenSession() {
  if (!IsValidUserType()) return;
  if (!Options.UserRoleOverride.isEmpty()) AccessManager().OverrideUserRole(Options.UserRoleOverride);
  CreateValueSets(*fValueSets);
  fValueSets->Load(Settings().Datasets().Document());
  OnKelmaUserTypeKnown();
  if (const TKelmaIface* market = fUlmarManager->Market(); market && market->BuildsOwnOrderBook()) {
    fUlmarManager->LoadTable(market->OrdersTable->Name);
  }
  SetInitState(isInitialized);
  UpdateStatusText({});
  Session.Opened = true;
  StartKelmaSession();
  Session.Good = true;
}

bool TfmBaseMain::IsValidUserType() {
  return Module<TSessionFlow>().IsValidUserType();
}

void TfmBaseMain::StartKelmaSession() {
  Module<TSessionFlow>().RegisterRelations();
  KelmaSessionOpened();
  fBrdMgr->Broadcast(irKelmaSessionOpened);
  if (Session.WantOffline) fUlmarManager->GoOffline();
}

void TfmBaseMain::BeforeSelectBoards(bool& allowBoardSelect) {
  Module<TBoardSelection>().PrepareSelection(allowBoardSelect);
}

void TfmBaseMain::DoSelectBoards(const QStringList& boards) {
  SetInitState(isInitializing);
  UpdateStatusText(SelectingBoards());
  fUlmarManager->SelectBoards(boards);
}

void TfmBaseMain::CreateValueSets(TValueSets& sets) {
  Notify(&TShellModule::CreateValueSets, sets);
}

void TfmBaseMain::OnKelmaUserTypeKnown() {
  Notify(&TShellModule::OnKelmaUserTypeKnown);
  CustomizeUI();
}

void TfmBaseMain::CustomizeUI() {
  if (TUICustomizer::Customize(*this, *fMainStore, fUlmarManager->Market())) OnCustomizeUI();
}

void TfmBaseMain::KelmaSessionOpened() {
  SetupActionOptions();
  Notify(&TShellModule::SessionOpening);
  ModifyMainFormCaption(true);
  InitializeDataHandlers(*fUlmarManager, *fMainStore);
  PrepareDrawing();
  SheetsToolbar->show();
  LoadProfileValues();
  fUlmarManager->LoadTable("SYS_VALIDATION");
  SignalsToolbar->show();
  Notify(&TShellModule::SessionOpened);
  LoadSignalTables();
}

void TfmBaseMain::SetupActionOptions() {
  fBrdMgr->Broadcast(TSetupOptionsBroadcast(false));
  Notify(&TShellModule::SetupActionOptions);
}

void TfmBaseMain::InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) {
  Notify(&TShellModule::InitializeDataHandlers, manager, store);
  fBrdMgr->Broadcast(TInitializeDataHandlersBroadcast(manager, store));
  SetupSignals(false);
}

void TfmBaseMain::SetupSignals(bool reload) {
  Notify(&TShellModule::SetupSignals, reload);
  fBrdMgr->Broadcast(TSetupSignalsBroadcast(reload));
}

void TfmBaseMain::PrepareDrawing() {
  Notify(&TShellModule::PrepareDrawing);
  fBrdMgr->Broadcast(irPrepareDrawing);
}

void TfmBaseMain::LoadProfileValues() {
  const TXmlNode profile = Settings().Profile().Document();
  QStringList refused;
  for (const QString& value : LoadObject(profile.Child("Snapping"), fMDIManager->Snapping().Published())) {
    refused << "Snapping/" + value;
  }
  // The defaults replace what was refused at once, so that it is reported once.
  if (!refused.isEmpty()) SaveObject(profile.EnsureChild("Snapping"), fMDIManager->Snapping().Published());
  Notify(&TShellModule::LoadProfileValues, profile);
  fBrdMgr->Broadcast(TOperateProfileValuesBroadcast(profile, pvLoad));
  Notify(&TShellModule::ProfileValuesLoaded);
  fShaderManager->LifeTime = Settings().Profile().ShaderSettings.LifeTime;
  fProfileValuesLoaded = true;
  if (!refused.isEmpty()) {
    MessageDlg(this, ProfileValuesRefused(), mtWarning, {mrClose},
               {.contentText = ProfileValuesDefaulted(refused.join(", "))});
  }
}

void TfmBaseMain::LoadSignalTables() {
  Notify(&TShellModule::LoadSignalTables);
  fBrdMgr->Broadcast(irLoadSignalTables);
}

void TfmBaseMain::KelmaSessionOnline(bool online, bool byError) {
  Notify(&TShellModule::KelmaSessionOnline, online, byError);
  fBrdMgr->Broadcast(TKelmaSessionOnlineBroadcast(online, byError));
}

void TfmBaseMain::OnKelmaSessionUIDChange(TQelClient& sender) {
  fBrdMgr->Broadcast(TSessionUIDChangeBroadcast(sender));
}

void TfmBaseMain::KelmaSessionClosed(bool /*byError*/) {
  // After an opening that failed early, an empty desktop and the default keys would replace the user's.
  if (std::exchange(fProfileValuesLoaded, false)) Guarded([this] { SaveProfileValues(); });
  Session.Closing = true;
  CloseAllWindows(Session.Good, true, true);
  ModifyMainFormCaption(false);
  ReleaseDrawing();
  RestoreUIDefaults();
  fValueSets->Clear();
  SheetsToolbar->hide();
  SignalsToolbar->hide();
  PendingTables.clear();
  Notify(&TShellModule::SessionClosed);
}

void TfmBaseMain::SaveProfileValues() {
  TXmlNode profile = Settings().Profile().Document();
  profile.RemoveAllChildren();
  Notify(&TShellModule::SaveProfileValues, profile);
  SaveObject(profile.EnsureChild("Snapping"), fMDIManager->Snapping().Published());
  fBrdMgr->Broadcast(TOperateProfileValuesBroadcast(profile, pvSave));
}

void TfmBaseMain::SaveGlobalValues() {
  Settings().Globals().Document().RemoveAllChildren();
}

void TfmBaseMain::KelmaConnectionClosed() {
  Notify(&TShellModule::KelmaConnectionClosed);
}

void TfmBaseMain::CloseAllWindows(bool closeMessageBoxes, bool closeAll, bool switchMarket) {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();

  const auto clearDesktop = [this, switchMarket] {
    fMDIManager->Clear();
    if (switchMarket) SwitchCurrentMarket(true);
    if (Session.Closing) AfterSessionClosed();
  };
  // A cancelled dialog still has to return to the window that opened it.
  if ((closeMessageBoxes || closeAll) && CancelModalForms(closeMessageBoxes, closeAll) > 0) {
    PostMessage(this, clearDesktop);
  } else {
    clearDesktop();
  }
}

void TfmBaseMain::AfterSessionClosed() {
  Session.Closing = false;
  Notify(&TShellModule::AfterSessionClosed);
  fBrdMgr->Broadcast(irAfterSessionClosed);
  UpdateStatusText({});
  fMDIManager->PageImages().DropExternal();
  PostMessage(this, [this] { ResetStore(); });
}

void TfmBaseMain::ResetStore() {
  OnKelmaStoreReset(*fMainStore);
  for (TQelClient* client : fUlmarManager->Sessions()) {
    if (client->Market()) client->Market()->Reset();
  }
  fMainStore->Reset();
}

void TfmBaseMain::OnKelmaStoreReset(TVynStore& store) {
  CloseAllWindows(true, true, false);
  Notify(&TShellModule::OnKelmaStoreReset, store);
  fBrdMgr->Broadcast(irKelmaStoreDestroyed);
}

void TfmBaseMain::HalfSecondTimer(unsigned tick) {
  Notify(&TShellModule::HalfSecondTimer, tick);
  fBrdMgr->Broadcast(TKelmaSessionTimerBroadcast(fUlmarManager->State() == kcsConnected && fUlmarManager->Market()));
}

void TfmBaseMain::TETimeChanged() {
  if (std::exchange(Session.ChildrenUpdate, false)) fMDIManager->UpdateChildren();
  PendingTables.removeDuplicates();
  for (const QString& table : std::exchange(PendingTables, {})) fUlmarManager->LoadTable(table);
  Notify(&TShellModule::TETimeChanged);
}

void TfmBaseMain::OnTransactionExecuted(TKelmaJob& job) {
  if (!job.Success || !Settings().Profile().AsyncTransactions) ShowTransactionResult(this, job, {});
}

}  // namespace salvent
