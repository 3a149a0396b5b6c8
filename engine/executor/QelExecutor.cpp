#include "engine/executor/QelExecutor.h"

#include "engine/UlmarManager.h"
#include "engine/cache/TableCache.h"
#include "engine/executor/LostReplies.h"
#include "engine/executor/SessionCoordinator.h"
#include "engine/worker/QELThread.h"
#include "settings/valuesets/ValueSets.h"

namespace salvent {
namespace {

constexpr std::chrono::milliseconds SlavesCheckInterval{5};

}  // namespace

TQelExecutor::TQelExecutor(TUlmarSessionCoordinator& coordinator, const std::vector<TQelClient*>& clients,
                           TQelClient* master)
    : fCoordinator(coordinator),
      fHasMaster(master),
      fSecurityAttributes(master ? master->Executor().fSecurityAttributes : std::make_shared<TSecurityAttributeList>()),
      fLostReplies(std::make_unique<TLostReplies>(*this)) {
  for (TQelClient* client : clients) fSessions.push_back({client});
  IStatusIndicator* mainIndicator = coordinator.Master().fIndicator;
  for (TQelClient* client : clients) client->SetExecutor(*this, mainIndicator ? mainIndicator : Principal().fIndicator);

  fSlavesCheck.setInterval(SlavesCheckInterval);
  fSlavesCheck.callOnTimeout([this] { Guarded([this] { ReleasePrincipal(); }); });
}

TQelExecutor::~TQelExecutor() = default;

TQelClient& TQelExecutor::GetClient(int systemIndex) const {
  if (systemIndex < 0 || systemIndex >= std::ssize(fSessions)) {
    throw EQELError(Format("Invalid system index %d", systemIndex), "TQelExecutor.GetClient");
  }
  return *fSessions[systemIndex].Client;
}

int TQelExecutor::GetSystemIndex(const TQelClient& client) const {
  const auto found = std::ranges::find(fSessions, &client, &TQelSession::Client);
  if (found == fSessions.end()) throw EQELError("Invalid client instance", "TQelExecutor.GetSystemIndex");
  return static_cast<int>(found - fSessions.begin());
}

std::vector<TQelClient*> TQelExecutor::Clients() const {
  std::vector<TQelClient*> clients;
  for (const TQelSession& session : fSessions) clients.push_back(session.Client);
  return clients;
}

QStringList TQelExecutor::GetSystemIDs() const {
  QStringList ids;
  for (const TQelSession& session : fSessions) ids << session.Client->ID();
  return ids;
}

TKelmaIface& TQelExecutor::Market(const QString& source) const {
  return Principal().BoundMarket(source);
}

void TQelExecutor::Connecting(const TQelClient& client) const {
  fCoordinator.Connecting(client);
}

void TQelExecutor::Disconnecting(const TQelClient& client) {
  client.IsPrincipal() ? fSlavesCheck.start() : client.fThread->AllowToDisconnect();
}

void TQelExecutor::ReleasePrincipal() {
  if (!fCoordinator.AllSlavesFinished(Principal())) return;
  fSlavesCheck.stop();
  Principal().fThread->AllowToDisconnect();
}

void TQelExecutor::Disconnected(const TQelClient& client) {
  SessionOf(client) = {SessionOf(client).Client};
  if (!client.IsPrincipal()) return;
  fLostReplies->Disconnected();
  fOpenedTables.Clear();
  if (!fHasMaster) fSecurityAttributes->Clear();
  for (TQelClient* member : Clients()) member->JobQueue().Clear(true);
}

void TQelExecutor::ForgetTables() {
  fOpenedTables.Clear();
  for (TQelClient* client : Clients()) {
    for (TKelmaJobType type : {kjtLoadTable, kjtDelayedLoadTable, kjtCloseTable}) {
      client->JobQueue().InterruptJob(type, nullptr, true);
    }
  }
}

void TQelExecutor::LoadExtData(const QString& dataSetID, const QString& fileID, TKelmaJobDoneEvent onDone,
                               std::int64_t userRef, std::uint32_t offset, std::uint32_t size) const {
  auto job = std::make_shared<TKelmaExtDataJob>(dataSetID, fileID, offset, size);
  job->UserRef = userRef;
  job->OnDone = std::move(onDone);
  Principal().JobQueue().EnqueueJob(std::move(job));
}

void TQelExecutor::SelectBoards(const QStringList& boards) const {
  for (TQelClient* client : Clients()) client->SelectBoards(boards);
}

void TQelExecutor::DeleteNotChosenBoards(TVynStore& store, const QStringList& boards) {
  TVynTable* markets = store.Tables().GetTable("MARKETS");
  for (TVynRecord* board : store.Tables().GetTable("BOARDS")->Records().Reversed()) {
    const bool chosen = IndexText(board->AsString("BOARDID"), boards) >= 0;
    board->Modify([&] {
      board->SetDataN("SYS_USERSTATUS", chosen);
      board->SetDataN("VALTODAY", 0);
    });
    TVynRecord* market = chosen ? markets->Records().Find({board->GetDataN("MARKETID")}) : nullptr;
    if (market) market->Modify([&] { market->SetDataN("SYS_USERSTATUS", true); });
  }
}

void TQelExecutor::ClearBoardSensitiveData(const QStringList& excludedBoards) {
  if (!excludedBoards.isEmpty()) Principal().TableCache().ExcludeBoards(excludedBoards);
  for (const TKelmaMessage* table : Market("TQelExecutor.ClearBoardSensitiveData").Tables) {
    // The cache can leave out the rows of some boards only where the rows name them.
    const bool filtered = !excludedBoards.isEmpty() && table->Output.SecBoard;
    if (table->Flags.Has(kmfSecSensitive) && !filtered) fOpenedTables.DropOfflineOpenings(*table);
  }
}

void TQelExecutor::UpdateValueSetFlags() const {
  const TKelmaIface& market = Market("TQelExecutor.UpdateValueSetFlags");
  const bool derivatives = Principal().MarketType().HasAny({mktFO, mktCommodity});
  TValueSet* set = TUlmarManager::Instance()->ValueSets().GetSet(derivatives ? vstFoSecTypes : vstSecs);
  if (!set) return;
  set->ClearWholeList();
  if (market.SecTable) market.SecTable->UpdateValueSetFlag();
  for (TKelmaMessage* table : market.Tables) {
    if (table != market.SecTable) table->UpdateValueSetFlag();
  }
}

void TQelExecutor::LoadTableList(const TQelClient& client) {
  client.TableCache().LoadTableList(fOpenedTables, Market("TQelExecutor.LoadTableList"));
}

bool TQelExecutor::SaveSessionStore(const TCacheFolders& folders, bool offlineMode) {
  const TKelmaIface* market = Principal().ReadyMarket();
  return market && std::ranges::all_of(Clients(), [&](const TQelClient* client) {
           return client->ConnectCount() == 0 ||
                  client->TableCache().SaveSessionStore(*market, fOpenedTables, folders, offlineMode);
         });
}

bool TQelExecutor::SaveSessionMetadata(const QString& folder) const {
  return std::ranges::all_of(Clients(), [&](const TQelClient* client) {
    return client->ConnectCount() == 0 || client->TableCache().SaveSessionMetadata(folder);
  });
}

}  // namespace salvent
