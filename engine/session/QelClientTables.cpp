#include <functional>
#include <optional>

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
/// A page goes in this many rows at a time, each part on a pass of the event loop of its own: about half a millisecond
/// of work for the instruments, whose rows are most of a busy market's refresh.
constexpr int MaxRowsPerPass = 120;
constexpr char RefreshSource[] = "TQELClient.HandleRefreshPacket";

void AppendInteger(QByteArray& bytes, std::int32_t value) {
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

/// Cuts the first `rows` rows off a refresh reply, with the headers of their tables, as a reply of their own, and
/// leaves the rest of the reply as one; nothing when the reply has no more rows than that. A table is cut between its
/// rows only where `mayCut` allows, and otherwise goes whole into the part where it begins.
std::optional<QByteArray> CutFirstRows(QByteArray& reply, int rows, const std::function<bool(std::int32_t)>& mayCut) {
  TReplyReader reader(reply, RefreshSource);
  const int count = reader.ReadInteger();
  const QByteArrayView tables = reader.Rest();
  QByteArrayView rest = tables;
  for (int table = 0; table < count; ++table) {
    const TTableHeader header = PeekTableHeader(rest);
    if (header.RowCount > rows && rows > 0 && mayCut(header.Ref)) {
      TReplyReader rowReader(rest, RefreshSource);
      TTableHeader::Read(rowReader);
      for (int row = 0; row < rows; ++row) TReplyRow::Read(rowReader);
      QByteArray first;
      AppendInteger(first, table + 1);
      first.append(tables.first(rest.data() - tables.data()));
      AppendInteger(first, header.Ref);
      AppendInteger(first, rows);
      first.append(
          rest.sliced(2 * sizeof(std::int32_t), rowReader.Rest().data() - rest.data() - 2 * sizeof(std::int32_t)));
      QByteArray second;
      AppendInteger(second, count - table);
      AppendInteger(second, header.Ref);
      AppendInteger(second, header.RowCount - rows);
      second.append(rowReader.Rest());
      reply = std::move(second);
      return first;
    }
    rows -= std::max(header.RowCount, 0);
    SkipTableData(rest);
    if (rows <= 0 && table + 1 < count) {
      QByteArray first;
      AppendInteger(first, table + 1);
      first.append(tables.first(rest.data() - tables.data()));
      QByteArray second;
      AppendInteger(second, count - table - 1);
      second.append(rest);
      reply = std::move(second);
      return first;
    }
  }
  return std::nullopt;
}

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
/// page once this one is parsed, and that page waits for a further pass in turn, so that no pass parses two. A long
/// page goes in a part at a time, its rest waiting at the front, where whatever puts the waiting pages in finds it
/// first.
void TQelClient::ParseRefreshPacketLater() {
  ++fRefreshPassesDue;
  PostRefreshPass();
}

void TQelClient::PostRefreshPass() {
  if (std::exchange(fRefreshPassPosted, true)) return;
  // The timer is the client's own, so a call that would come after the client's end is dropped.
  QMetaObject::invokeMethod(
      fRefreshTimer.get(),
      [this] {
        fRefreshPassPosted = false;
        Protected(RefreshSource, [this] {
          // A parse that this pass interrupts, from a dialog's loop, posts the pass again once it ends.
          if (fRefreshPackets.empty() || fFatalError) fRefreshPassesDue = 0;
          if (fRefreshPassesDue == 0 || fProcessingUpdates) return;
          --fRefreshPassesDue;
          Parse([this] { ParseRefreshPart(); });
          if (fRefreshPassesDue > 0) PostRefreshPass();
        });
      },
      Qt::QueuedConnection);
}

void TQelClient::ParseRefreshPart() {
  const QScopedValueRollback processing(fProcessingUpdates, true);
  TRefreshPacket& front = fRefreshPackets.front();
  const qsizetype size = front.KelmaData.size();
  // A book and a table whose rows replace the others show whole, as does the load of a table wanted whole.
  const auto mayCut = [this](std::int32_t ref) {
    const TOpenedTable* opening = fExecutor->OpenedTables().FindByID(ref);
    return opening && !opening->CompleteLoadingInProgress() &&
           !PossessMessage(opening->Message).Flags.HasAny({kmfClearOnUpdate, kmfOrderBook});
  };
  if (std::optional<QByteArray> part = CutFirstRows(front.KelmaData, MaxRowsPerPass, mayCut)) {
    fRefreshBytes += front.KelmaData.size() - size;
    ++fRefreshPassesDue;
    return HandleRefreshPacket({*std::move(part), front.AllDataGot});
  }
  const TRefreshPacket packet = std::move(front);
  fRefreshPackets.pop_front();
  fRefreshBytes -= packet.KelmaData.size();
  HandleRefreshPacket(packet);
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
    fRefreshPassesDue = 0;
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
