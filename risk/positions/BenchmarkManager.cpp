#include "risk/positions/BenchmarkManager.h"

#include <atomic>
#include <cmath>

#include "engine/UlmarManager.h"
#include "engine/jobs/MessageJobs.h"
#include "platform/Clock.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"

namespace salvent {

TVynTable* TBenchmarkManager::BenchmarkTable(const TUlmarManager& manager) {
  return manager.Store().Tables().Find(TableName);
}

QString TBenchmarkManager::SendBenchmarkRequest(TUlmarManager& manager, TVynParams params, TKelmaJobDoneEvent done,
                                                std::int64_t userRef) {
  TVynTable* table = BenchmarkTable(manager);
  if (!table) return {};
  table->DiscardRecords();
  const QString reference = NewReference(static_cast<std::uint32_t>(TickCount()));
  SendInfoRequest(manager, TableName, std::move(params), reference, std::move(done), userRef);
  return reference;
}

std::optional<TBenchmarkReply> TBenchmarkManager::HandleBenchmarkReply(const TUlmarManager& manager,
                                                                       const TKelmaJob& job) {
  const auto* load = dynamic_cast<const TKelmaLoadTableJob*>(&job);
  const TVynParam* reference = load && load->Success && load->Params() ? load->Params()->Find("EXTREF") : nullptr;
  const TVynTable* table = reference ? BenchmarkTable(manager) : nullptr;
  if (!table) return std::nullopt;
  return ReadBenchmarkReply(*table, VarToStr(reference->Value()), manager.TradeSessionDate());
}

std::optional<TBenchmarkReply> TBenchmarkManager::ReadBenchmarkReply(const TVynTable& table, const QString& reference,
                                                                     TDateTime sessionDate) {
  const TVynView* rows = table.PrimaryView();
  if (!rows) return std::nullopt;
  const Variant key[] = {reference};
  const int first = rows->Find(key);
  if (first < 0) return std::nullopt;
  const int last = rows->Find(key, loLastRow);

  const TVynColumnList& columns = table.Columns();
  const TVynColumn* date = columns.GetName("RM_DATE");
  const TVynColumn* value = columns.GetName("RM_VALUE");
  const TVynColumn* repo2Value = columns.GetName("REPO2VALUE");
  const TVynColumn* kind = columns.Find("INTERIMPOSITIONTYPE");
  const TVynColumn* openRepo2Value = columns.Find("OPENREPO2VALUE");
  const TVynColumn* openRepo3Income = columns.Find("OPENREPO3INCOME");
  const TVynColumn* openRepo2Date = columns.Find("OPENREPO2DATE");
  const TVynColumn* openRepo3Date = columns.Find("OPENREPO3DATE");
  const bool openRepo = openRepo2Value && openRepo3Income && openRepo2Date && openRepo3Date;

  TBenchmarkReply reply;
  for (int index = first; index <= last; ++index) {
    const TVynRecord* row = rows->Records()[index];
    // The open repo's figures are the same on every row; the first gives them.
    if (openRepo && !reply.OpenRepoInfo.HasOpenRepoInfo) {
      reply.OpenRepoInfo = {.HasOpenRepoInfo = true,
                            .OpenRepo2Value = row->AsDouble(openRepo2Value),
                            .OpenRepo3Income = row->AsDouble(openRepo3Income),
                            .OpenRepo2Date = row->AsDate(openRepo2Date),
                            .OpenRepo3Date = row->AsDate(openRepo3Date)};
    }
    const TDateTime pointDate = row->AsDate(date);
    const TBenchmarkPoint point{.Date = pointDate,
                                .Days = static_cast<int>(std::floor(pointDate) - std::floor(sessionDate)),
                                .Value1 = row->AsDouble(value),
                                .Value2 = row->AsDouble(repo2Value)};
    const QString type = kind ? row->AsString(kind) : QString();
    if (!kind || type == "B") {
      reply.BenchmarkPoints.push_back(point);
    } else if (type == "I") {
      reply.PaymentPoints.push_back(point);
    }
  }
  return reply;
}

std::optional<TBenchmarkReply> TBenchmarkManager::QueryBenchmark(TUlmarManager& manager, const TVynParams& params,
                                                                 std::chrono::milliseconds timeout) {
  TInfoRequestWait wait([&manager] { return manager.State() == kcsConnected; });
  std::optional<TBenchmarkReply> reply;
  const QString reference = SendBenchmarkRequest(
      manager, params,
      {wait.Receiver(), [&](TKelmaJob& job) { wait.Arrived([&] { reply = HandleBenchmarkReply(manager, job); }); }});
  if (reference.isEmpty() || !wait.Wait(timeout)) return std::nullopt;
  return reply;
}

QString TBenchmarkManager::NewReference(std::uint32_t ticks) {
  static std::atomic<std::uint32_t> last = 0;
  std::uint32_t previous = last;
  std::uint32_t next = 0;
  do {
    next = ticks > previous ? ticks : previous + 1;
  } while (!last.compare_exchange_weak(previous, next));
  return QString::number(next);
}

}  // namespace salvent
