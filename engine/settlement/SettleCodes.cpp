#include "engine/settlement/SettleCodes.h"

#include <cmath>
#include <map>
#include <vector>

#include "engine/UlmarManager.h"
#include "store/filters/VynFilters.h"
#include "store/helpers/VynHelpers.h"

namespace salvent {
namespace {

constexpr char SSCTableName[] = "SEC_SETTLECODE";
/// A row that the engine stamped longer ago than this is asked for again.
constexpr int FreshSeconds = 300;

TSSCColumns FindColumns(const TVynTable* table) {
  const auto column = [table](const char* name) { return table ? table->Columns().Find(name) : nullptr; };
  return {column("SECBOARD"),    column("SECCODE"),    column("SETTLECODE"),  column("REPOTERM"),  column("ACCRUEDINT"),
          column("ACCRUEDINT2"), column("SETTLEDATE"), column("SETTLEDATE2"), column("UPDATETIME")};
}

/// A QObject only so that the answers to its requests are dropped once it is gone.
class TSecSettleCodes final : public QObject, public ISecSettleCodes {
public:
  explicit TSecSettleCodes(TVynStore& store);

  TSettleCodesResult GetSettleDate(const Variant& secBoard, const Variant& secCode, const Variant& settleCode,
                                   const Variant& repoTerm, TDateTime& settleDate, TDateTime* settleDate2,
                                   ISettleCodesObserver* observer) override;
  TSettleCodesResult FindSettleDates(const Variant& secBoard, const Variant& secCode, const Variant& settleDate1,
                                     const Variant& settleDate2, const Variant& settleCodeHint,
                                     TVynRecord*& settleCodeRow, ISettleCodesObserver* observer) override;
  TSettleCodesResult Needed(const Variant& secBoard, const Variant& secCode, ISettleCodesObserver* observer) override;
  TSettleCodesResult Exist(const Variant& secBoard, const Variant& secCode) override;
  TVynRecord* Find(const Variant& secBoard, const Variant& secCode, const Variant& settleCode = {},
                   const Variant& repoTerm = {}) const override;
  TDateTime FindNextDate(const Variant& secBoard, const Variant& secCode, const Variant& settleCode,
                         TDateTime date) const override;
  void Delete(const Variant& secBoard, const Variant& secCode) override;
  TVynTable* SSCTable() const override { return fSSCTable; }
  const TSSCColumns& SSCColumns() const override { return fSSCColumns; }

private:
  using TKey = std::pair<QString, QString>;

  struct TRequest {
    bool answered = false;
    std::vector<std::weak_ptr<ISettleCodesObserver*>> observers;
  };

  static TKey KeyOf(const Variant& secBoard, const Variant& secCode) { return {VarToStr(secBoard), VarToStr(secCode)}; }

  void LoadFromCache();
  bool ValidRecord(const TVynRecord* row);
  bool Forget(const TKey& key);
  std::optional<TDateTime> OwnSettleDate(const Variant& secBoard, const Variant& secCode,
                                         const Variant& settleCode) const;
  TSettleCodesResult NeededForMissingRow(const Variant& secBoard, const Variant& secCode,
                                         ISettleCodesObserver* observer);
  void SSCLoaded(TKelmaJob& job);

  TVynPointer<TVynTable> fSecTable;
  TVynPointer<TVynTable> fSSCTable;
  TSSCColumns fSSCColumns;
  TVynViewPtr fSettleDatesView;
  std::map<TKey, TRequest> fRequests;
  bool fLoadedFromCache = false;
};

TSecSettleCodes::TSecSettleCodes(TVynStore& store)
    : fSecTable(store.Tables().GetTable("SECURITIES")),
      fSSCTable(store.Tables().Find(SSCTableName)),
      fSSCColumns(FindColumns(fSSCTable)) {
  if (fSSCColumns.cSettleDate2) fSettleDatesView = fSSCTable->Select("SECBOARD,SECCODE,SETTLECODE,SETTLEDATE2");
}

void TSecSettleCodes::LoadFromCache() {
  if (fSSCTable && !std::exchange(fLoadedFromCache, true)) TUlmarManager::Instance()->LoadTableFromCache(*fSSCTable);
}

/// A stale row serves only until the answer that replaces it; with none on its way, its security is forgotten.
bool TSecSettleCodes::ValidRecord(const TVynRecord* row) {
  if (!row || !fSSCColumns.cUpdateTime) return row != nullptr;
  const TDateTime now = TimeOf(TUlmarManager::Instance()->SystemDateTime());
  const double age = std::abs(now - row->AsTime(fSSCColumns.cUpdateTime)) * SecsPerDay;
  if (!row->GetIsNullC(fSSCColumns.cUpdateTime) && std::round(age) <= FreshSeconds) return true;
  return !Forget({row->AsString(fSSCColumns.cSecBoard), row->AsString(fSSCColumns.cSecCode)});
}

/// False while a request is under way.
bool TSecSettleCodes::Forget(const TKey& key) {
  const auto request = fRequests.find(key);
  if (request == fRequests.end()) return true;
  if (!request->second.answered) return false;
  fRequests.erase(request);
  return true;
}

TVynRecord* TSecSettleCodes::Find(const Variant& secBoard, const Variant& secCode, const Variant& settleCode,
                                  const Variant& repoTerm) const {
  std::vector key{secBoard, secCode, settleCode, repoTerm};
  while (key.size() > 2 && key.back().IsEmpty()) key.pop_back();
  return fSSCTable ? fSSCTable->Records().Find(key) : nullptr;
}

TSettleCodesResult TSecSettleCodes::Needed(const Variant& secBoard, const Variant& secCode,
                                           ISettleCodesObserver* observer) {
  LoadFromCache();
  if (ValidRecord(Find(secBoard, secCode))) return scFound;
  TUlmarManager& manager = *TUlmarManager::Instance();
  if (!fSSCTable || manager.State() != kcsConnected) return scNotDefined;

  const auto [entry, isNew] = fRequests.try_emplace(KeyOf(secBoard, secCode));
  TRequest& request = entry->second;
  if (request.answered) return scNotDefined;
  const auto isObserver = [&](const auto& waiting) { return waiting.lock() == observer->WaitingHandle().lock(); };
  if (observer && std::ranges::none_of(request.observers, isObserver)) {
    request.observers.push_back(observer->WaitingHandle());
  }
  if (isNew) {
    manager.LoadTable(SSCTableName, TVynParams{{"SECBOARD", secBoard}, {"SECCODE", secCode}}, true,
                      {this, &TSecSettleCodes::SSCLoaded}, tltInfoRequest);
  }
  return scLoading;
}

TSettleCodesResult TSecSettleCodes::NeededForMissingRow(const Variant& secBoard, const Variant& secCode,
                                                        ISettleCodesObserver* observer) {
  return Needed(secBoard, secCode, observer) == scLoading ? scLoading : scNotDefined;
}

void TSecSettleCodes::SSCLoaded(TKelmaJob& job) {
  const TVynParams& params = *job.As<TKelmaLoadTableJob>().Params();
  TRequest& request = fRequests[KeyOf(params.Get("SECBOARD"), params.Get("SECCODE"))];
  // The observers ask again at once, and must not be told to wait for an answer that has come.
  const auto observers = std::exchange(request.observers, {});
  request.answered = true;
  for (const auto& waiting : observers) {
    if (const auto observer = waiting.lock()) Guarded([&] { (*observer)->SettleCodesLoaded(job.Success, params); });
  }
}

TSettleCodesResult TSecSettleCodes::Exist(const Variant& secBoard, const Variant& secCode) {
  LoadFromCache();
  if (ValidRecord(Find(secBoard, secCode))) return scFound;
  const auto request = fRequests.find(KeyOf(secBoard, secCode));
  return !fSSCTable || (request != fRequests.end() && request->second.answered) ? scNotDefined : scLoading;
}

/// The security's row has the date of its own code.
std::optional<TDateTime> TSecSettleCodes::OwnSettleDate(const Variant& secBoard, const Variant& secCode,
                                                        const Variant& settleCode) const {
  const TVynColumn* code = fSecTable->Columns().Find("SETTLECODE");
  const TVynColumn* date = fSecTable->Columns().Find("SETTLEDATE");
  const TVynRecord* security = code && date ? fSecTable->Records().Find({secBoard, secCode}) : nullptr;
  if (!security || security->GetDataC(code) != settleCode || security->GetIsNullC(date)) return std::nullopt;
  return security->AsDate(date);
}

TSettleCodesResult TSecSettleCodes::GetSettleDate(const Variant& secBoard, const Variant& secCode,
                                                  const Variant& settleCode, const Variant& repoTerm,
                                                  TDateTime& settleDate, TDateTime* settleDate2,
                                                  ISettleCodesObserver* observer) {
  LoadFromCache();
  if (const auto own = settleDate2 ? std::nullopt : OwnSettleDate(secBoard, secCode, settleCode)) {
    settleDate = *own;
    return scFound;
  }
  if (!fSSCColumns.cSettleDate) return scNotDefined;

  const auto orEmpty = [](const Variant& value) { return VarAssigned(value) ? value : Variant(); };
  const bool termAlone = VarAssigned(repoTerm) && !VarAssigned(settleCode);
  const TVynRecord* row = termAlone ? nullptr : Find(secBoard, secCode, orEmpty(settleCode), orEmpty(repoTerm));
  const bool found = ValidRecord(row);
  settleDate = found ? row->AsDate(fSSCColumns.cSettleDate) : TUlmarManager::Instance()->TradeSessionDate();
  if (settleDate2) *settleDate2 = found ? row->AsDate(fSSCColumns.cSettleDate2) : 0;
  return found ? scFound : NeededForMissingRow(secBoard, secCode, observer);
}

TSettleCodesResult TSecSettleCodes::FindSettleDates(const Variant& secBoard, const Variant& secCode,
                                                    const Variant& settleDate1, const Variant& settleDate2,
                                                    const Variant& settleCodeHint, TVynRecord*& settleCodeRow,
                                                    ISettleCodesObserver* observer) {
  LoadFromCache();
  settleCodeRow = nullptr;
  if (!fSSCColumns.cSettleDate) return scNotDefined;

  TParamsFilter filter(fSSCTable);
  filter.Setup(
      {{"SECBOARD", secBoard}, {"SECCODE", secCode}, {"SETTLEDATE", settleDate1}, {"SETTLEDATE2", settleDate2}});
  TVynRecord* row = nullptr;
  for (TVynRecord* candidate : fSSCTable->Records()) {
    if (!filter.Match(candidate)) continue;
    row = candidate;
    if (row->GetDataC(fSSCColumns.cSettleCode) == settleCodeHint) break;
  }
  if (!ValidRecord(row)) return NeededForMissingRow(secBoard, secCode, observer);
  settleCodeRow = row;
  return scFound;
}

TDateTime TSecSettleCodes::FindNextDate(const Variant& secBoard, const Variant& secCode, const Variant& settleCode,
                                        TDateTime date) const {
  if (!fSettleDatesView) return date + 1;
  const TVynViewRecords& rows = fSettleDatesView->Records();
  const auto dateAt = [&](int index) -> TDateTime {
    if (index < 0 || index >= rows.Count()) return 0;
    const TVynRecord* row = rows[index];
    const bool sameCode = row->GetDataC(fSSCColumns.cSecBoard) == secBoard &&
                          row->GetDataC(fSSCColumns.cSecCode) == secCode &&
                          row->GetDataC(fSSCColumns.cSettleCode) == settleCode;
    return sameCode ? row->AsDate(fSSCColumns.cSettleDate2) : 0;
  };
  const int current = fSettleDatesView->Find({secBoard, secCode, settleCode, Variant::Date(date)});
  if (const TDateTime next = current < 0 ? 0 : dateAt(current + 1); next != 0) return next;
  const TDateTime first = dateAt(fSettleDatesView->Find({secBoard, secCode, settleCode}));
  return first != 0 ? first : date + 1;
}

void TSecSettleCodes::Delete(const Variant& secBoard, const Variant& secCode) {
  if (!fSSCTable) return;
  TUlmarManager::ClearTableForParams(*fSSCTable, TVynParams{{"SECBOARD", secBoard}, {"SECCODE", secCode}});
  Forget(KeyOf(secBoard, secCode));
}

}  // namespace

TSettleCodesResult ISecSettleCodes::GetSettleDate(const TVynRecord* row, const Variant& settleCode,
                                                  const Variant& repoTerm, TDateTime& settleDate,
                                                  TDateTime* settleDate2, ISettleCodesObserver* observer) {
  if (!row) return scNotDefined;
  return GetSettleDate(row->GetDataN("SECBOARD"), row->GetDataN("SECCODE"), settleCode, repoTerm, settleDate,
                       settleDate2, observer);
}

TSettleCodesResult ISecSettleCodes::Needed(const TVynRecord* row, ISettleCodesObserver* observer) {
  return row ? Needed(row->GetDataN("SECBOARD"), row->GetDataN("SECCODE"), observer) : scNotDefined;
}

TSettleCodesResult ISecSettleCodes::Exist(const TVynRecord* row) {
  return row ? Exist(row->GetDataN("SECBOARD"), row->GetDataN("SECCODE")) : scNotDefined;
}

void ISecSettleCodes::Delete(const TVynRecord* row) {
  if (row) Delete(row->GetDataN("SECBOARD"), row->GetDataN("SECCODE"));
}

std::shared_ptr<ISecSettleCodes> CreateSecSettleCodes(TVynStore& store) {
  return std::make_shared<TSecSettleCodes>(store);
}

}  // namespace salvent
