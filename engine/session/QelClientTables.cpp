#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "engine/decoding/TableReply.h"
#include "engine/executor/QelExecutor.h"
#include "engine/session/QelClient.h"
#include "engine/worker/QELThread.h"

namespace salvent {
namespace {

/// The pages held back for a table wanted whole go in once they come to this many bytes, whole or not.
constexpr qsizetype MaxBufferedBytes = 1 << 20;
constexpr char RefreshSource[] = "TQELClient.HandleRefreshPacket";

}  // namespace

void TQelClient::HandleLoadTable(TKelmaLoadTableJob& job) {
  if (job.JobUID != 0) fLastOpenTableJob = job.JobUID;
  TQelExecutor::CheckReferedTables(job);
  if (job.Success) {
    job.KelmaMsg->LoadSuccess();
    if (job.KelmaData) JobTableLoaded(job);
  } else if (IsPrincipal() || fState != kcsDisconnected) {
    job.KelmaMsg->LoadFailed();
    fExecutor->CloseTable(job.ViewId, false);
  }
}

void TQelClient::HandleDelayedLoadTable(TKelmaLoadTableJob& job) {
  TQelExecutor::CheckReferedTables(job);
  if (!job.Success) return;
  fExecutor->LoadTable(job.KelmaMsg->Name, {.params = job.Params(),
                                            .complete = job.Complete,
                                            .onDone = job.OnDoneDead() ? TKelmaJobDoneEvent() : job.OnDone,
                                            .loadType = job.LoadType,
                                            .userRef = job.UserRef,
                                            .delayed = true,
                                            .joined = job.JoinedLoad});
}

void TQelClient::JobTableLoaded(const TKelmaLoadTableJob& job) {
  TKelmaMessage& table = PossessMessage(*job.KelmaMsg);
  TRowSource source{.Tag = job.UserRef};
  if (TOpenedTable* opening = fExecutor->OpeningOf(job)) {
    opening->Handle = job.ErrorCode;
    opening->SetStatus(tosOpened);
    if (job.AllDataGot()) opening->LoadingInProgress = false;
    source.Opening = opening->ID;
    source.Params = opening->Params;
  } else if (job.ErrorCode >= 0) {
    // It was closed while it was being opened.
    fJobQueue.EnqueueJob(std::make_shared<TKelmaCloseTableJob>(job.ErrorCode, 0, false));
  }
  fExecutor->CheckAllDataGot(*this, job);

  QByteArrayView reply = *job.KelmaData;
  Parse([&] { table.ParseData(reply, source); });
  TableLoaded(table);
}

void TQelClient::JobTablesRefreshed(TKelmaJob& job) {
  if (!job.Success || !job.KelmaData) return;
  const bool allDataGot = fExecutor->CheckAllDataGot(*this, job);
  fRefreshBytes += job.KelmaData->size();
  fRefreshPackets.push_back({*std::exchange(job.KelmaData, std::nullopt), allDataGot});
  // Each page goes in on a pass of the event loop of its own, rather than a long refresh all at once; but a refresh
  // that goes on with the load of a table wanted whole waits for its last page, so that no window sees that table in
  // part. Its first page tells, before any of its rows have gone in.
  if (!std::exchange(fRefreshGoesOn, !allDataGot)) fRefreshHeld = GoesOnWithLoadWantedWhole(fRefreshPackets.back());
  if (!fRefreshHeld) return ParseRefreshPacketLater();
  if (allDataGot || fRefreshBytes > MaxBufferedBytes) ProcessRefreshPacketList();
}

/// On a pass of the event loop after this one, which serves what has come meanwhile first. The worker posts its next
/// page once this one is parsed, and that page waits for a further pass in turn, so that no pass parses two.
void TQelClient::ParseRefreshPacketLater() {
  // The timer is the client's own, so a call that would come after the client's end is dropped.
  QMetaObject::invokeMethod(
      fRefreshTimer.get(),
      [this] {
        Protected(RefreshSource, [this] {
          if (fRefreshPackets.empty() || fProcessingUpdates || fFatalError) return;
          Parse([this] {
            const QScopedValueRollback processing(fProcessingUpdates, true);
            const TRefreshPacket packet = std::move(fRefreshPackets.front());
            fRefreshPackets.pop_front();
            fRefreshBytes -= packet.KelmaData.size();
            HandleRefreshPacket(packet);
          });
        });
      },
      Qt::QueuedConnection);
}

bool TQelClient::GoesOnWithLoadWantedWhole(const TRefreshPacket& packet) const {
  TReplyReader reader(packet.KelmaData, RefreshSource);
  const int count = reader.ReadInteger();
  QByteArrayView tables = reader.Rest();
  for (int i = 0; i < count; ++i) {
    const TOpenedTable* opening = fExecutor->OpenedTables().FindByID(PeekTableHeader(tables).Ref);
    if (opening && opening->CompleteLoadingInProgress()) return true;
    SkipTableData(tables);
  }
  return false;
}

void TQelClient::ProcessRefreshPacketList() {
  if (fRefreshPackets.empty() || fProcessingUpdates || fFatalError) return;
  Parse([this] {
    const QScopedValueRollback processing(fProcessingUpdates, true);
    while (!fRefreshPackets.empty()) {
      const TRefreshPacket packet = std::move(fRefreshPackets.front());
      fRefreshPackets.pop_front();
      fRefreshBytes -= packet.KelmaData.size();
      HandleRefreshPacket(packet);
    }
  });
}

void TQelClient::HandleRefreshPacket(const TRefreshPacket& packet) {
  TTableList& openings = fExecutor->OpenedTables();
  TReplyReader reader(packet.KelmaData, RefreshSource);
  const int count = reader.ReadInteger();
  if (count < 0 || count > openings.Count()) {
    throw EQELError(Format("Invalid number of tables (%d) returned by TS on market \"%s\"", count, fMarket->Name),
                    RefreshSource);
  }

  QByteArrayView reply = reader.Rest();
  const TKelmaMessage* largest = nullptr;
  qsizetype largestSize = 0;
  for (int i = 0; i < count; ++i) {
    const std::int32_t ref = PeekTableHeader(reply).Ref;
    TOpenedTable* opening = openings.FindByID(ref);
    if (!opening) throw EQELError(Format("Unknown Ref = $%x on market \"%s\"", ref, fMarket->Name), RefreshSource);
    opening->LoadingInProgress = !packet.AllDataGot;

    TKelmaMessage& table = PossessMessage(opening->Message);
    const qsizetype sizeBefore = reply.size();
    table.ParseData(reply, {opening->ID, opening->Params});
    if (sizeBefore - reply.size() > largestSize) {
      largestSize = sizeBefore - reply.size();
      largest = &table;
    }
  }
  fStatistics.SetLargeRefresh(packet.AllDataGot ? nullptr : largest);
}

/// Keeps the worker's next refresh back meanwhile, and lets the windows see the tables afterwards, whatever happens.
void TQelClient::Parse(const std::function<void()>& parse) {
  if (fParseDepth++ == 0) fThread->NotifyParsingData(true);
  RunAndFinish(parse, [this] {
    if (--fParseDepth == 0) fThread->NotifyParsingData(false);
    fMarket->UnlockTables();
  });
}

/// This session's own description of a table, which is the one that its replies follow.
TKelmaMessage& TQelClient::PossessMessage(TKelmaMessage& message) const {
  if (&message.Iface() == fMarket.get()) return message;
  TKelmaMessage* own = (message.IsTable() ? fMarket->Tables : fMarket->Transactions).Find(message.GetIfaceName());
  if (!own) {
    throw EQELError(Format("Message %s not found on market %s", message.Name, fMarket->Name), "TQELClient.BindMessage");
  }
  return *own;
}

void TQelClient::TableLoaded(TKelmaMessage& table) {
  if (table.TableType == kttBoards) table.FindOutSingleBoardMarket();
  if (table.TableType == kttUsers) FindOutUserType();
}

void TQelClient::TableLoadedFromCache(TKelmaMessage& table) {
  if (table.TableType == kttSecs) table.OnCachedSecsLoaded();
  if (table.TableType == kttValidation) {
    for (TVynRecord* row : table.VynTable->Records()) {
      TUlmarManager::Instance()->UpdateSecsValidationFlag(nullptr, row, false);
    }
  }
  TableLoaded(table);
  if (table.Storable == sttSession) fExecutor->RequireRefresh(*this);
}

}  // namespace salvent
