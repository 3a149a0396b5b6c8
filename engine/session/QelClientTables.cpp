#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "engine/decoding/TableParse.h"
#include "engine/decoding/TableReply.h"
#include "engine/executor/QelExecutor.h"
#include "engine/session/QelClient.h"
#include "engine/worker/QELThread.h"

namespace salvent {
namespace {

/// The pages of a long refresh are parsed together, up to this many bytes.
constexpr qsizetype MaxBufferedBytes = 1 << 20;
/// The longest that the rows of a refresh keep the event loop waiting at a time.
constexpr qint64 RefreshSliceMs = 1;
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
  if (allDataGot || fRefreshBytes > MaxBufferedBytes) ProcessRefreshPacketList(TParsePace::Sliced);
}

void TQelClient::ProcessRefreshPacketList(TParsePace pace) {
  if ((fRefreshPackets.empty() && !fRefreshInHand) || fProcessingUpdates || fFatalError) return;
  const QDeadlineTimer deadline(pace == TParsePace::Sliced ? RefreshSliceMs : -1, Qt::PreciseTimer);
  bool done = false;
  Parse([&] {
    const QScopedValueRollback processing(fProcessingUpdates, true);
    try {
      done = ParseRefreshes(deadline);
    } catch (...) {
      fRefreshInHand.reset();
      throw;
    }
  });
  // The rest waits for the event loop to have served what came meanwhile: the user's keys, timers, paints.
  fParseTimer->SetEnabled(!done);
}

/// Returns whether every packet is done.
bool TQelClient::ParseRefreshes(const QDeadlineTimer& deadline) {
  while (fRefreshInHand || !fRefreshPackets.empty()) {
    if (!fRefreshInHand) BeginRefreshPacket();
    if (!ContinueRefreshPacket(deadline)) return false;
    fRefreshInHand.reset();
    if (!fRefreshPackets.empty() && deadline.hasExpired()) return false;
  }
  return true;
}

void TQelClient::BeginRefreshPacket() {
  TRefreshInHand& packet = fRefreshInHand.emplace(TRefreshInHand{.Packet = std::move(fRefreshPackets.front())});
  fRefreshPackets.pop_front();
  fRefreshBytes -= packet.Packet.KelmaData.size();

  TReplyReader reader(packet.Packet.KelmaData, RefreshSource);
  packet.TablesLeft = reader.ReadInteger();
  if (packet.TablesLeft < 0 || packet.TablesLeft > fExecutor->OpenedTables().Count()) {
    throw EQELError(
        Format("Invalid number of tables (%d) returned by TS on market \"%s\"", packet.TablesLeft, fMarket->Name),
        RefreshSource);
  }
  packet.Rest = reader.Rest();
}

/// Returns whether the packet is done.
bool TQelClient::ContinueRefreshPacket(const QDeadlineTimer& deadline) {
  TRefreshInHand& packet = *fRefreshInHand;
  while (packet.Table || packet.TablesLeft > 0) {
    if (!packet.Table) {
      const std::int32_t ref = PeekTableHeader(packet.Rest).Ref;
      TOpenedTable* opening = fExecutor->OpenedTables().FindByID(ref);
      if (!opening) throw EQELError(Format("Unknown Ref = $%x on market \"%s\"", ref, fMarket->Name), RefreshSource);
      opening->LoadingInProgress = !packet.Packet.AllDataGot;
      --packet.TablesLeft;
      packet.Message = &PossessMessage(opening->Message);
      packet.Table =
          std::make_unique<TTableParse>(*packet.Message, packet.Rest, TRowSource{opening->ID, opening->Params});
    }
    if (!packet.Table->Run(deadline)) return false;

    const qsizetype size = packet.Rest.size() - packet.Table->Rest().size();
    if (size > packet.LargestSize) {
      packet.LargestSize = size;
      packet.Largest = packet.Message;
    }
    packet.Rest = packet.Table->Rest();
    packet.Table.reset();
    if (packet.TablesLeft > 0 && deadline.hasExpired()) return false;
  }
  fStatistics.SetLargeRefresh(packet.Packet.AllDataGot ? nullptr : packet.Largest);
  return true;
}

/// A refresh left half done would keep a table frozen that is between two slices of a book's rows.
void TQelClient::DropRefreshInHand() {
  if (std::exchange(fRefreshInHand, std::nullopt) && fMarket) fMarket->UnlockTables();
}

/// Keeps the worker's next refresh back meanwhile, and lets the windows see the tables afterwards, whatever happens:
/// also after each slice of a long refresh, so that what a window shows and the rows that its keys act on agree at
/// every turn of the event loop.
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
