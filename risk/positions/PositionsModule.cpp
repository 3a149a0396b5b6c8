#include "risk/positions/PositionsModule.h"

#include <atomic>

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaIface.h"
#include "engine/model/KelmaMessage.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

/// What the single limit is built from, in the order of their loads. The first name that the session has is loaded.
const QStringList RiskTables = {"RISK_ASSETS,ASSETS",   "RM_PRICERANGE", "RM_INDICATIVE", "POSITIONS", "RM_POSN",
                                "RISK_BANKACC,BANKACC", "TRDACC"};

QString RepoFlagText(TCcpRepoFlag flag) {
  switch (flag) {
    case rfNormal: return " ";
    case rfExtRepo: return "R";
    case rfCcpRepo:
    case rfCcpLoan: return "C";
    case rfBktRepo: return "B";
  }
  return " ";
}

QString CommissionTable(bool negdeal) {
  return negdeal ? "COMMISSION_NEGDEAL" : "COMMISSION_ORDER";
}

}  // namespace

TmdlPositions::TmdlPositions(TfmBaseMain& main) : TShellModule(main) {}

TmdlPositions::~TmdlPositions() {
  if (fPositions && OrderRisk() == fPositions.get()) InstallOrderRisk(nullptr);
}

void TmdlPositions::OnKelmaStoreCreate(TVynStore& store) {
  TUlmarManager& manager = UlmarManager();
  fPositions = std::make_unique<TPositions>(
      store, TPositions::TSession{
                 .Today = [&manager] { return manager.TradeSessionDate(); },
                 .Ready = [this] { return Ready(); },
                 .QueryCommission =
                     [this](TCcpRepoFlag flag, bool negdeal, const TVynParams& params, const QObject* receiver,
                            std::function<void(std::optional<double>)> done) {
                       return QueryCommission(flag, negdeal, params, receiver, std::move(done));
                     },
                 .CanQueryCommission =
                     [&store](bool negdeal) { return store.Tables().Find(CommissionTable(negdeal)) != nullptr; }});
  InstallOrderRisk(fPositions.get());

  // Rows that name a trading account but no bank account get that of the account.
  TKelmaIface* market = manager.Market();
  if (!market || !store.Tables().Find("TRDACC")) return;
  for (TVynTable* table : store.Tables()) {
    const TVynColumnList& columns = table->Columns();
    if (!columns.Find("FIRMID") || !columns.Find("ACCOUNT") || !columns.Find("BANKACCID")) continue;
    if (table->Name() == "TRDACC" || !market->Tables.Find(table->Name())) continue;
    if (TBankAccIDCalculator::NeededForTable(*market, table->Name())) {
      fBankAccIDs.push_back(std::make_unique<TBankAccIDCalculator>(*market, *table));
    }
  }
}

void TmdlPositions::SessionOpened() {
  TUlmarManager& manager = UlmarManager();
  fLoads.clear();
  const std::uint64_t session = ++fSession;
  for (const QString& names : RiskTables) {
    for (const QString& name : names.split(',')) {
      const TKelmaMessage* table = manager.FindTable(name);
      if (!table || !table->VynTable) continue;
      const std::size_t index = fLoads.size();
      fLoads.push_back({.Table = name, .SystemIndex = table->SystemIndex});
      const TTableHandle handle = manager.LoadTable(name, {}, true, {this, [this, index, session](TKelmaJob& job) {
                                                                       if (session == fSession) TableLoaded(index, job);
                                                                     }});
      table->VynTable->GetDefaultView()->SetInfo(handle);
      break;
    }
  }
}

void TmdlPositions::TableLoaded(std::size_t index, const TKelmaJob& job) {
  if (index >= fLoads.size() || !job.Success) return;
  TLoad& load = fLoads[index];
  load.Done = true;
  load.RefreshCount = UlmarManager().RefreshCount(load.SystemIndex);
}

bool TmdlPositions::Ready() const {
  if (fLoads.empty()) return false;
  const TUlmarManager& manager = UlmarManager();
  return std::ranges::all_of(fLoads, [&](const TLoad& load) {
    return load.Done && manager.RefreshCount(load.SystemIndex) > load.RefreshCount &&
           !manager.LargeRefresh(load.SystemIndex);
  });
}

void TmdlPositions::SessionClosed() {
  ++fSession;
  fLoads.clear();
}

void TmdlPositions::OnKelmaStoreReset(TVynStore& /*store*/) {
  SessionClosed();
  if (OrderRisk() == fPositions.get()) InstallOrderRisk(nullptr);
  fPositions.reset();
  fBankAccIDs.clear();
}

bool TmdlPositions::QueryCommission(TCcpRepoFlag repoFlag, bool negdeal, const TVynParams& params,
                                    const QObject* receiver, std::function<void(std::optional<double>)> done) {
  static std::atomic<std::uint64_t> references = 0;
  TUlmarManager& manager = UlmarManager();
  const QString name = CommissionTable(negdeal);
  TVynTable* table = manager.FindVynTable(name);
  if (!table) return false;
  if (table->Records().Count() > 999) table->DiscardRecords();
  TVynParams request = params;
  request.Put("REPOFLAG", RepoFlagText(repoFlag));
  const QString reference = QString::number(++references).left(12);
  request.Put("EXTREF", reference);
  manager.LoadTable(name, request, true,
                    {receiver,
                     [name, reference, done = std::move(done)](TKelmaJob& job) {
                       // The table may have gone with its session; it is looked up again.
                       std::optional<double> commission;
                       const TVynTable* replies = UlmarManager().FindVynTable(name);
                       const TVynRecord* row = job.Success && replies ? replies->Records().Find({reference}) : nullptr;
                       const TVynColumn* column = row ? replies->Columns().Find("COMMISSION") : nullptr;
                       if (column) commission = row->GetIsNullC(column) ? 0 : row->AsDouble(column);
                       done(commission);
                     }},
                    tltInfoRequest);
  return true;
}

}  // namespace salvent
