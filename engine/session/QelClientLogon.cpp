#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>

#include "engine/UlmarManager.h"
#include "engine/cache/TableCache.h"
#include "engine/executor/QelExecutor.h"
#include "engine/overlay/XmlResources.h"
#include "engine/session/QelClient.h"
#include "engine/session/TransactionResult.h"
#include "engine/tables/QELTables.h"
#include "engine/worker/QELThread.h"
#include "engine/worker/SessionMessages.h"
#include "foundation/messages/PostMessage.h"
#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/profile/TEProfile.h"

namespace salvent {
namespace {

constexpr TText RoleFileLeftOut{"RoleFileLeftOut",
                                "The firm's role file can't be read, so the terminal goes on with the rights of the "
                                "role file that it ships"};

TVynMarketTypes MarketTypesOf(QChar systemId, const TKelmaIface& market) {
  switch (systemId.unicode()) {
    case u'A': return mktClearing;
    case u'C': return {mktClearing, mktCurrency};
    case u'F': return mktFO;
    case u'P': return {mktClearing, mktDeposits, mktGko, mktEquities};
    case u'U': return mktAuction;
    case u'Z': return mktCommodity;
  }
  if (market.Tables.Find("FOSECTYPES")) return {mktFO, mktCommodity};
  return {mktDeposits, mktGko, mktEquities};
}

/// Lists the roles that the rights were read with as the values of the users' types.
void ListUserRoles(TVynStore& store) {
  TVynTable* table = store.Tables().GetTable("ENUM_USERTYPE");
  for (const TUserRole& role : AccessManager().RoleFile().Roles()) {
    table->Insert({role.Name, role.Caption, role.Description, role.Index});
  }
}

/// The answers to a logon that another try would get again: the system refused the user, or serves neither the version
/// nor the interface that the terminal asked for. A lost link and a system that is unavailable have codes of their own.
bool IsLogonRefusal(TQELResult code) {
  return code == QEL_REGISTER || code == QEL_BADVERSION || code == QEL_IFACELOAD;
}

/// The system's numbered answer, without the word for an error that the system puts before it in its language.
QString SystemAnswer(const QString& error) {
  static const QRegularExpression numbered(R"(^\s*[^\s():]+:\s*(\(\d+\).*)$)",
                                           QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = numbered.match(error);
  return (match.hasMatch() ? match.captured(1) : error).trimmed();
}

}  // namespace

void TQelClient::TakeLogon(const TKelmaConnectJob& job) {
  fUserId = job.UserID;
  fUserName.clear();
  fFirmId = job.FirmID;
  fTELanguage = job.Language;
  fMessageSet = job.MsgSetNo;
  fInterfaceID = job.IfaceID;
  fChannelStatus = job.ChannelStatus;
  if (!IsPrincipalMaster()) return;
  TestVersionSystem = job.TestSystem;
  TestVersionData = job.TestData;
  // The firm may have put its role file in place, or taken it away, since the last logon.
  RegisterFirmRoleFile();
  QStringList unreadable;
  LoadUserRoles(unreadable);
  // Said once the logon is through, rather than from the middle of it.
  if (!unreadable.isEmpty()) {
    PostMessage(QCoreApplication::instance(), [unreadable] {
      UserPrompts().Show({.kind = mtWarning, .message = RoleFileLeftOut(), .content = unreadable.join('\n')});
    });
  }
}

void TQelClient::HandleConnect(TKelmaConnectJob& job) {
  if (job.Success) JobConnected(job);
  if (job.Success) ResumeSession(job);
  fConnectEstablished = job.Success;
  if (job.Success) return PostMessage(*this, WM_RELEASEJOBS);

  SetErrorMessage(job);
  if (IsLogonRefusal(job.ErrorCode)) fRefusal = SystemAnswer(job.ErrorMsg);
  if (!IsPrincipal()) fFatalError = true;
  // Without its library the worker reports no disconnect, and the master would wait for this session for ever.
  if (!IsPrincipal() || (!IsMaster() && job.ErrorCode == QEL_NOTSUPPORTED)) Disconnect(true);
}

void TQelClient::JobConnected(TKelmaConnectJob& job) {
  if (OnCanConnect && !OnCanConnect(*this)) {
    return job.Failed(QEL_REJECTEDBYUSER, "Connection rejected by the user", {}, "OnCanConnectEvent");
  }
  if (OnStoreReset) OnStoreReset(*this, *fStore);
  fStatistics.UpdateStatusText(TranslateQELConst("CreatingStore"));
  const auto clearStatus = qScopeGuard([this] { fStatistics.UpdateStatusText({}); });
  BuildSession(job);
}

void TQelClient::BuildSession(TKelmaConnectJob& job) {
  if (IsPrincipal()) {
    fExecutor->ForgetTables();
    fStore->Reset();
  }
  if (!CreateMarket(job)) return;
  try {
    CreateStore(job);
  } catch (const std::exception& error) {
    const auto* engineError = dynamic_cast<const EQELError*>(&error);
    job.Failed(QEL_CRITICAL, "CreateVynStore() fatal error",
               TranslateQELConst("BadIfaceDef") + "\n\n" + ExceptionMessage(error),
               engineError ? engineError->Source() : QString());
    throw EQELError(job.ErrorMsg, job.ErrorSource);
  }
  if (OnStoreCreate) OnStoreCreate(*this, *fStore);
  if (IsPrincipal()) fMarket->PopulateEnums(*fStore);
  if (IsPrincipalMaster()) SetupUser();

  SetRefreshInterval(Settings().Profile().RefreshInterval);
  fSystemDateTime.SetCheckGWSlowdown(Settings().Profile().CheckGWSlowdown);
  fDllVersion = job.DllVersion;
}

bool TQelClient::CreateMarket(TKelmaConnectJob& job) {
  if (fMarket) fMarket->Reset();
  IKelmaIfaceHost& host = *this;
  fMarket =
      std::make_unique<TKelmaIface>(host, &TUlmarManager::Instance()->ValueSets(), fExecutor->SecurityAttributes(),
                                    IsPrincipal() ? fExecutor->GetSystemIDs() : QStringList{fID});
  fMarket->OnSysTimeUpdate = [this](TKelmaMessage* table, TVynRecord* row) {
    if (row) UpdateSystemTime(*table, *row);
  };
  fMarket->OnTableOverflow = OnTableOverflow;
  fMarket->OnFillTransaction = [this](TKelmaIface* market) {
    TKelmaMessage* table = market->Tables.FindByType(kttTransactions);
    if (table && IsPrincipalMaster()) fTableCache->LoadCachedTable(*market, table, table->VynTable);
  };
  fMarket->LoadFromBuf(job.KelmaData.value_or(QByteArray()), job.Version);
  fTableCache->OpenSession(job);

  SetMarketType(MarketTypesOf(SystemID(), *fMarket));
  if (fMarketType.HasAny(SupportedMarketTypes)) return true;
  job.Failed(QEL_BADVERSION, TranslateQELConst("BadMarketTypeM"),
             Format(TranslateQELConst("BadMarketTypeT"), MarketTypesToStr(SupportedMarketTypes),
                    MarketTypeToStr(GetFirstMarket(fMarketType))),
             "JobConnected");
  return false;
}

void TQelClient::CreateStore(TKelmaConnectJob& job) {
  if (IsPrincipalMaster()) AccessManager().SetupUserRole(job.UserType, job.FirmType, job.UserRole);
  if (IsPrincipal()) {
    fMarket->CreateVynStore(*fStore, *fMainStore, SupportedMarketTypes.Count() > 1);
  } else {
    fMarket->BindToVynStore(*fStore, *fMainStore, fExecutor->Market("TQELClient.JobConnected"), fSystemIndex);
  }
  fSystemDateTime.StoreCreated(*fMarket);
  fJobQueue.StoreCreated();
  CreateHelpers();
  if (OfflineMode()) fMarket->MakeAllStorable();
}

void TQelClient::CreateHelpers() {
  const TUsersTable* users = fMarket->UsersTable.get();
  if (!users) return;
  const bool monitored = IsPrincipal() && users->CodMonitorSupported();
  if (monitored) {
    const QString heartbeat = TKelmaHeartbeatJob::Transaction;
    if (!fMarket->Transactions.Find(heartbeat)) throw Exception(Format("No %s transaction", heartbeat));
    fThread->SetHeartbeatNeeded(true);
  }
  if (TKelmaMessage* table = fMarket->Tables.Find("USERS")) {
    table->AppendObserver(std::make_shared<TMessageObserver>(
        [this](TKelmaMessage*, TVynRecord* row, TUpdateReason, TUpdateMoment moment, std::uint32_t) {
          if (moment != umAfter) UserRowChanged(*row, moment);
        },
        monitored || users->cSessionUID));
  }
}

void TQelClient::SetupUser() {
  ListUserRoles(*fStore);
  Settings().SetUserID(fUserId);
  if (SupportedMarketTypes.Count() > 1) return;
  std::erase_if(Settings().Profile().AppTitleConstants.Items,
                [](const TAppTitleConstant& constant) { return constant.Key() == "MarketName"; });
}

/// Takes over the tables of the restored snapshot. A secondary session can't come back without them.
void TQelClient::ResumeSession(TKelmaConnectJob& job) {
  const bool reconnect = ++fConnectCount > 1;
  if (job.SnapshotRestored == srrSuccess) {
    if (!reconnect) fExecutor->LoadTableList(*this);
    return;
  }
  if (job.SnapshotRestored == srrFailed) fTableCache->DeleteSnapshot();
  if (IsPrincipal() || !reconnect) return;

  QString text = TranslateQELConst("ClearingFailedError");
  if (job.TestTerminal && !job.Reason.isEmpty()) text += Format("\n[%s]", job.Reason);
  job.Failed(QEL_CRITICAL, TranslateQELConst("ClearingFailedClass"), text, "SnapshotRestored");
}

/// A row from the cache counts too, as the engine won't send it again.
void TQelClient::UserRowChanged(TVynRecord& row, TUpdateMoment moment) {
  const TUsersTable* users = fMarket->UsersTable.get();
  if (!users || row.Table() != users->Table()) return;
  if (moment == umBefore && users->cUserType && users->cUserType32) {
    row.SetDataC(users->cUserType, row.GetDataC(users->cUserType32));
  }
  if (row.AsString(users->cUserID) != fUserId) return;

  if (IsPrincipal() && users->CodMonitorSupported()) fThread->SetHeartbeatNeeded(users->CodMonitorActivated(&row));
  if (!users->cSessionUID) return;
  const QString uid = row.AsString(users->cSessionUID);
  if (std::exchange(fSessionUID, uid) != uid) PostMessage(*this, WM_SESSIONUID);
}

void TQelClient::FindOutUserType() {
  if (!fMarket) return;
  const TUsersTable* users = fMarket->UsersTable.get();
  const TVynRecord* row = users ? users->FindUser(fUserId) : nullptr;
  if (row) fUserName = row->AsString(users->cUserName);
  if (row && IsPrincipalMaster()) {
    TAccessManager& access = AccessManager();
    access.SetupUserRole(static_cast<std::uint32_t>(row->AsInt64(users->cUserType)),
                         static_cast<std::uint32_t>(row->AsInt64(users->cFirmType)), row->AsString(users->cUserRole));
    const bool administrator = !access.UserRoleSafe().isEmpty() && access.MemberOf("Admins");
    if (administrator && fMarketType.Has(mktEquities)) fMarket->HideNotAdminRenderers();
    fStore->SetVisibility(administrator ? viSpecial : viRegular);
  }
  fMarket->UserTypeKnown();
  PostMessage(*this, WM_USERTYPEGOT);
}

void TQelClient::UpdateSystemTime(TKelmaMessage& table, const TVynRecord& row) {
  const TSysTimeTable& columns = *fMarket->SysTimeTable;
  if (row.Table() != columns.Table()) return;
  // The time of a saved session is long past, and must not become the computer's.
  fSystemDateTime.UpdateSystemTime(columns, row, static_cast<int>(fRefreshInterval),
                                   IsPrincipalMaster() && !OfflineMode());
  const TDateTime now = fSystemDateTime.SystemDateTime();
  if (now == 0) return;

  // While the rate date lags, its change is expected any moment.
  const TDateTime rateDate = fSystemDateTime.RateDate();
  if (IsPrincipal() && rateDate != 0) {
    TOpenedTable* opening = fExecutor->OpenedTables().FindByID(table.VynTable->GetDefaultView()->Info());
    if (opening) opening->SetRefreshInterval(rateDate < DateOf(now) ? 1000 : 5000);
  }
  ChangeTELanguage(GetCurrentLanguage());
}

void TQelClient::ChangeTELanguage(QChar language) {
  if (std::exchange(fTELanguage, language) == language || !fMarket->Transactions.Find("CHANGE_LANGUAGE")) return;
  fExecutor->Execute("CHANGE_LANGUAGE", TVynParams{{"LANGUAGEID", language}});
}

void TQelClient::JobDisconnected(bool forceSnapshot) {
  RunAndFinish(
      [&] {
        if (std::exchange(fConnectEstablished, false)) SaveCache(forceSnapshot);
      },
      [this] {
        fExecutor->Disconnected(*this);
        fSystemDateTime.Disconnected();
        fJobQueue.Disconnected();
      });
}

void TQelClient::SaveCache(bool forceSnapshot) {
  // After a fatal error the snapshot is ahead of the store, and a session resumed from the two would lack rows.
  fTableCache->SetSnapshot(fFatalError ? QByteArray() : fThread->LastSnapshot());
  if (!IsPrincipal()) return fTableCache->SaveSnapshot(forceSnapshot);
  if (!TQelTableCache::CacheTables()) return;
  const QString folder = Settings().VynCacheFolder();
  fExecutor->SaveSessionStore({folder, folder, Settings().GlobalCacheFolder()}, false);
}

}  // namespace salvent
