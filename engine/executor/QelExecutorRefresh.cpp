#include <algorithm>

#include "engine/executor/QelExecutor.h"
#include "engine/jobs/ServiceJobs.h"
#include "engine/session/QelClient.h"
#include "platform/Clock.h"

namespace salvent {
namespace {

/// Half a tick of the client's timer, lest a pass wait for a whole further one.
constexpr int RefreshMarginMs = 50;
/// A regular pass that is no further away than this serves a transaction well enough, taking the tables that it
/// affects along with those that are due.
constexpr int EmergentMarginMs = 200;

/// Keeps the order within both groups.
void MoveToEnd(std::vector<TOpenedTable*>& tables, const std::function<bool(const TOpenedTable*)>& moves) {
  std::vector<TOpenedTable*> moved;
  std::ranges::copy_if(tables, std::back_inserter(moved), moves);
  std::erase_if(tables, moves);
  tables.insert(tables.end(), moved.begin(), moved.end());
}

}  // namespace

void ReorderRefreshList(std::vector<TOpenedTable*>& tables, int refreshCount) {
  const auto last = [&](TKelmaTableType type) {
    return std::find_if(tables.rbegin(), tables.rend(),
                        [&](const TOpenedTable* table) { return table->Message.TableType == type; });
  };
  const auto ordersAt = last(kttOrders);
  const auto tradesAt = last(kttTrades);
  const TOpenedTable* orders = ordersAt == tables.rend() ? nullptr : *ordersAt;
  const TOpenedTable* trades = tradesAt == tables.rend() ? nullptr : *tradesAt;

  if (refreshCount % 2 == 1 && orders && trades) std::iter_swap(ordersAt, tradesAt);
  if (refreshCount % 7 == 0) {
    MoveToEnd(tables, [&](const TOpenedTable* table) { return table == orders || table == trades; });
  }
  if (refreshCount % 49 != 0) MoveToEnd(tables, &TOpenedTable::CompleteLoadingInProgress);
}

void TQelExecutor::RefreshTablesIfRequired(TQelClient& client) {
  const TQelSession& session = SessionOf(client);
  const auto elapsed = static_cast<double>(TickCount() - session.LastRefreshTime);
  if (session.RefreshPending || elapsed >= client.RefreshInterval() * 1000 - RefreshMarginMs) {
    RefreshTables(client, true);
  }
}

void TQelExecutor::RefreshTables(TQelClient& client, bool reset) {
  if (!client.ConnectAttempted() || client.State() != kcsConnected || client.FatalError()) return;
  TQelSession& session = SessionOf(client);
  const std::int64_t now = TickCount();
  const TKelmaMessage* emergent = std::exchange(session.EmergentRefreshTransaction, nullptr);
  if (!emergent) session.LastRefreshTime = now;
  const std::vector<const TKelmaMessage*> late =
      emergent ? std::vector<const TKelmaMessage*>() : std::exchange(session.LateTransactions, {});

  std::vector<TOpenedTable*> due;
  for (const auto& opening : fOpenedTables) {
    const auto affected = [&](const TKelmaMessage* transaction) {
      return opening->IsActive(now, transaction, client.SystemIndex());
    };
    if (opening->IsActive(now, emergent, client.SystemIndex()) || std::ranges::any_of(late, affected)) {
      due.push_back(opening.get());
    }
  }
  if (due.empty()) return;
  session.RefreshCount = reset ? 0 : session.RefreshCount + 1;
  if (!reset) ReorderRefreshList(due, session.RefreshCount);

  auto job = std::make_shared<TKelmaRefreshJob>(client.SystemIndex(), client.fLastOpenTableJob);
  for (TOpenedTable* opening : due) {
    job->Packet.push_back({opening->Handle, opening->ID});
    if (!emergent) opening->TimeStamp = now;
  }
  session.RefreshPending = !client.JobQueue().EnqueueJob(std::move(job));
}

bool TQelExecutor::CheckAllDataGot(TQelClient& client, const TKelmaJob& job) {
  const bool allDataGot = job.AllDataGot();
  const auto* refresh = dynamic_cast<const TKelmaRefreshJob*>(&job);
  if (allDataGot && refresh) {
    for (const TRefreshInfo& table : refresh->Packet) {
      if (TOpenedTable* opening = fOpenedTables.FindByID(table.Ref)) opening->LoadingInProgress = false;
    }
  }
  if (!allDataGot || SessionOf(client).RefreshPending) RefreshTables(client, allDataGot);
  return allDataGot;
}

bool TQelExecutor::EmergentRefreshRequired(const TQelClient& client, const TKelmaExecuteJob& job) {
  if (!job.Success || !job.Flags.Has(kjfEmergentRefresh) || !job.KelmaMsg || !job.KelmaMsg->AffectsTables()) {
    return false;
  }
  TQelSession& session = SessionOf(client);
  const auto elapsed = static_cast<double>(TickCount() - session.LastRefreshTime);
  if (elapsed >= client.RefreshInterval() * 1000 - EmergentMarginMs) {
    std::vector<const TKelmaMessage*>& late = session.LateTransactions;
    if (std::ranges::find(late, job.KelmaMsg) == late.end()) late.push_back(job.KelmaMsg);
    return false;
  }
  session.EmergentRefreshTransaction = job.KelmaMsg;
  return true;
}

}  // namespace salvent
