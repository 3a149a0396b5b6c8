#include "engine/books/OrderBook.h"

#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"

namespace salvent {

namespace {

constexpr std::int64_t RepoOrderMethod = 1 << 20;

}  // namespace

TOrderBook::TOrderBook(const TKelmaIface& iface, QString secBoard, QString secCode)
    : fIface(iface), fSecBoard(std::move(secBoard)), fSecCode(std::move(secCode)) {
  const TVynRecord* security = iface.FindSecurity(fSecBoard, fSecCode);
  if (!security) return;
  const TSecuritiesTable& securities = *iface.SecuritiesTable;
  const double faceValue =
      iface.GetFaceValueAndAccruedInt(security, false, 0, security->AsString(securities.cSettleCode)).FaceValue;
  fCanCalcValue = true;
  fIsRepo = iface.GetBoardOrderMethods(fSecBoard) & RepoOrderMethod;
  fQuoteBasis = security->AsChar(securities.cQuoteBasis);
  fInstrType = securities.InstrType(security);
  fFaceValue = faceValue == 0 ? 1 : faceValue;
  fBasePrice = security->AsDouble(securities.cBasePrice);
  fLotSize = securities.LotSize(security);
}

const TOrderQueueLevel* TOrderBook::Update(const TOrderPlace& place, const TOrderQueueLevel& change) {
  TOrderQueueLevel& level = fLevels[place];
  level.Num += change.Num;
  level.Qty += change.Qty;
  level.Value += change.Value;
  if (level.Num > 0) return &level;
  fLevels.erase(place);
  return nullptr;
}

const TOrderQueueLevel* TOrderBook::FindLevel(const TOrderPlace& place) const {
  const auto found = fLevels.find(place);
  return found == fLevels.end() ? nullptr : &found->second;
}

double TOrderBook::LevelValue(const TOrderPlace& place, const TOrderQueueLevel& level) const {
  if (fIsRepo) return level.Value;
  const auto total = [&](double unitValue, TRoundValueMode mode) {
    const double value = unitValue * static_cast<double>(level.Qty) * FixedToDouble(fLotSize);
    return fIface.RoundValue(fIface.FindSecurity(fSecBoard, fSecCode), value, mode, ValueIntermediateRounding);
  };
  const bool isSwap = fInstrType == u'W';
  const bool isDeposit = fInstrType == u'Z';
  const double price = isSwap ? fBasePrice : isDeposit ? 1 : place.Price;
  if (fQuoteBasis == u'A') return total(price / fFaceValue, rvmRound);
  if (fQuoteBasis == u'F') return total(fFaceValue * price / 100, rvmConvert);
  return isDeposit ? total(fFaceValue, rvmConvert) : total(price, rvmRound);
}

}  // namespace salvent
