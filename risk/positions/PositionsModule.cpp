#include "risk/positions/PositionsModule.h"

#include <atomic>

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaIface.h"
#include "engine/model/KelmaMessage.h"
#include "risk/positions/InfoRequest.h"
#include "store/criteria/VynParams.h"
#include "store/expressions/ExpressionLibrary.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

/// What the single limit and the positions' lookups are built from, in the order of their loads. The first name that
/// the session has is loaded.
const QStringList RiskTables = {"RISK_FIRMS",
                                "RISK_BANKACC,BANKACC",
                                "BANKUSE",
                                "CURRENCY",
                                "POSTYPE",
                                "RISK_ASSETS,ASSETS",
                                "BENCHMARKS",
                                "GCPOOL",
                                "GCPOOLASSET",
                                "RM_PRICERANGE",
                                "RM_INDICATIVE",
                                "RM_PRODUCT_SPREAD",
                                "SECACCINT",
                                "RM_PRICERANGE_FIRM",
                                "RM_TRDACC",
                                "RM_TRDACC_PRICERANGE",
                                "FULLCOVERED_LIMITS,BANKACC_FULLCOVERED_LIMITS",
                                "RM_FULLCOVERED_RANGE",
                                "POSITIONS",
                                "RM_POSN",
                                "RM_HOLD",
                                "TRDACC"};

/// The orders of the currency market that the single limit takes off the positions.
const QStringList OrderTables = {"ORDERS", "NEGDEALS"};

/// The expression function CentralRate, of the security that an expression is evaluated on.
class TCentralRateLibrary final : public TExpressionLibrary {
public:
  explicit TCentralRateLibrary(const TmdlPositions& module)
      : TExpressionLibrary({{"CentralRate", Takes({}), [this](const TExpressionArguments&) { return Rate(); }}}),
        fModule(&module) {}

  void Position(const TVynRecord* record) override { fRecord = record; }
  void Detach() { fModule = nullptr; }

private:
  Variant Rate() const {
    const TPositionsData* data = fModule ? fModule->Data() : nullptr;
    return data ? data->GetCentralRate(fRecord) : Variant(Null);
  }

  const TmdlPositions* fModule;
  const TVynRecord* fRecord = nullptr;
};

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

TmdlPositions::TmdlPositions(TfmBaseMain& main)
    : TShellModule(main), fLibrary(std::make_shared<TCentralRateLibrary>(*this)) {
  AppendLibrary(fLibrary);
}

TmdlPositions* TmdlPositions::Find() {
  for (TmdlBaseActions* module : All()) {
    if (auto* positions = dynamic_cast<TmdlPositions*>(module)) return positions;
  }
  return nullptr;
}

TmdlPositions::~TmdlPositions() {
  // Expressions parsed with the library keep it.
  static_cast<TCentralRateLibrary&>(*fLibrary).Detach();
  RemoveLibrary(*fLibrary);
  if (fData && SwapYieldConverter == fData.get()) SwapYieldConverter = nullptr;
  if (fPositions && OrderRisk() == fPositions.get()) InstallOrderRisk(nullptr);
}

void TmdlPositions::OnKelmaStoreCreate(TVynStore& store) {
  TUlmarManager& manager = UlmarManager();
  fPositions = std::make_unique<TPositions>(
      store, TPositions::TSession{
                 .Today = [&manager] { return manager.TradeSessionDate(); },
                 .Ready = [this] { return Ready(); },
                 .Connected = [&manager] { return manager.State() == kcsConnected; },
                 .QueryCommission =
                     [this](TCcpRepoFlag flag, bool negdeal, const TVynParams& params, const QObject* receiver,
                            std::function<void(std::optional<double>)> done) {
                       return QueryCommission(flag, negdeal, params, receiver, std::move(done));
                     },
                 .CanQueryCommission =
                     [&store](bool negdeal) { return store.Tables().Find(CommissionTable(negdeal)) != nullptr; },
                 .CanCalculateBankAcc =
                     [this](const TVynRecord* account) {
                       try {
                         return fData && fData->CanCalculateBankAcc(account, false);
                       } catch (const ELackOfData&) {
                         // A trading account that names no settlement account the store can find.
                         return false;
                       }
                     }});
  InstallOrderRisk(fPositions.get());
  fData = std::make_unique<TPositionsData>(
      fPositions->Tables(), TPositionsData::TSession{.IsAdministrator = [this] { return IsAdministrator(); },
                                                     .FirmID = [&manager] { return manager.FirmID(); }});
  SwapYieldConverter = fData.get();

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
  const TDateTime now = manager.SystemDateTime();
  if (fData) fData->Open(now != 0 ? now : manager.TradeSessionDate());
  fLoads.clear();
  const std::uint64_t session = ++fSession;
  // Each load is kept refreshed through the table's default view.
  const auto load = [&](const QStringList& names, bool complete) {
    for (const QString& name : names) {
      const TKelmaMessage* table = manager.FindTable(name);
      if (!table || !table->VynTable) continue;
      const std::size_t index = fLoads.size();
      fLoads.push_back({.Table = name, .SystemIndex = table->SystemIndex});
      const TTableHandle handle = manager.LoadTable(name, {}, complete, {this, [this, index, session](TKelmaJob& job) {
                                                                           if (session == fSession)
                                                                             TableLoaded(index, job);
                                                                         }});
      table->VynTable->GetDefaultView()->SetInfo(handle);
      return;
    }
  };
  for (const QString& names : RiskTables) load(names.split(','), true);
  // The single limit counts the firm's active orders and negotiated deals, whether or not a window shows them.
  for (const QString& name : OrderTables) load({name}, false);
  // The positions by firm; the risk positions of the older table only where the newer is missing.
  const QStringList positions = {"POSITIONS", manager.FindTable("RM_POSN") ? "RM_POSN" : "RM_HOLD"};
  fPositionLoader = std::make_unique<TPositionLoader>(manager, positions, [this] { return IsAdministrator(); });
  // An administrator sizes the orders of every firm.
  fOwnPositions = fPositionLoader->LoadPositions(IsAdministrator() ? QString() : manager.FirmID(), true);
}

void TmdlPositions::TableLoaded(std::size_t index, const TKelmaJob& job) {
  if (index >= fLoads.size() || !job.Success) return;
  TLoad& load = fLoads[index];
  load.Done = true;
  load.RefreshCount = UlmarManager().RefreshCount(load.SystemIndex);
}

bool TmdlPositions::Ready() const {
  if (fLoads.empty() || !fOwnPositions || !fOwnPositions->Ready()) return false;
  const TUlmarManager& manager = UlmarManager();
  return std::ranges::all_of(fLoads, [&](const TLoad& load) {
    return load.Done && manager.RefreshCount(load.SystemIndex) > load.RefreshCount &&
           !manager.LargeRefresh(load.SystemIndex);
  });
}

void TmdlPositions::SessionClosed() {
  ++fSession;
  fLoads.clear();
  fOwnPositions.reset();
  fPositionLoader.reset();
  if (fData) fData->Close();
}

void TmdlPositions::OnKelmaStoreReset(TVynStore& /*store*/) {
  SessionClosed();
  if (OrderRisk() == fPositions.get()) InstallOrderRisk(nullptr);
  if (SwapYieldConverter == fData.get()) SwapYieldConverter = nullptr;
  fData.reset();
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
  SendInfoRequest(manager, name, std::move(request), reference,
                  {receiver, [name, reference, done = std::move(done)](TKelmaJob& job) {
                     // The table may have gone with its session; it is looked up again.
                     std::optional<double> commission;
                     const TVynTable* replies = UlmarManager().FindVynTable(name);
                     const TVynRecord* row = job.Success && replies ? replies->Records().Find({reference}) : nullptr;
                     const TVynColumn* column = row ? replies->Columns().Find("COMMISSION") : nullptr;
                     if (column) commission = row->GetIsNullC(column) ? 0 : row->AsDouble(column);
                     done(commission);
                   }});
  return true;
}

}  // namespace salvent
