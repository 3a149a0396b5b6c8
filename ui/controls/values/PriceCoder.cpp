#include "ui/controls/values/PriceCoder.h"

#include <cmath>

#include <QPointer>
#include <QScopedValueRollback>

#include "engine/UlmarManager.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/utils/MoneyFormat.h"
#include "settings/SettingsObserver.h"
#include "store/VynData.h"

namespace salvent {
namespace {

constexpr double Million = 1e6;

QPointer<TTEPriceCodersManager>& Instance() {
  static QPointer<TTEPriceCodersManager> manager;
  return manager;
}

}  // namespace

TTEPriceCoder::~TTEPriceCoder() {
  if (TTEPriceCodersManager* manager = PriceCodersManager()) manager->ReleaseCoder(*this);
}

void TTEPriceCoder::Initialize(const TVynRecord* row, bool historical) {
  InitializeWithSecRow(row ? GetSecRow(row->GetDataN("SECBOARD"), row->GetDataN("SECCODE")) : nullptr, historical);
  if (row) fDecimals = row->Decimals();
}

bool TTEPriceCoder::InitializeEx(const Variant& board, const Variant& code, bool historical) {
  fUsesWebData = historical;
  return PriceCodersManager() && PriceCodersManager()->TryInitCoder(*this, board, code, historical);
}

void TTEPriceCoder::InitializeWithSecRow(const TVynRecord* security, bool historical) {
  const TKelmaIface* market = fManager.Market();
  fUsesWebData = historical;
  fDecimals = security ? security->Decimals() : -1;
  fLotSize = market && market->SecuritiesTable ? market->SecuritiesTable->LotSize(security) : TFixed(1);
}

const TVynRecord* TTEPriceCoder::GetSecRow(const Variant& board, const Variant& code) const {
  TVynTable* securities = fManager.Store().Tables().Find("SECURITIES");
  if (!securities) return nullptr;
  if (!fManager.SingleBoardMarket()) return securities->Records().Find({board, code});
  const TVynView* view = securities->GetDefaultView();
  const int row = view->Find({code}, "SECCODE");
  return row < 0 ? nullptr : view->Records()[row];
}

QString TTEPriceCoder::DisplayPrice(double value) const {
  if (value > Million) {
    const double fraction = value > 100 * Million ? 1 : value > 10 * Million ? 10 : 100;
    return FloatToStr(std::nearbyint(value / (Million / fraction)) / fraction) + " mln";
  }
  return fUsesWebData && fDecimals >= 0 ? FormatDouble(value, fDecimals) : fManager.FormatPrice(value, fParams);
}

QString TTEPriceCoder::DisplayVolume(double value) const {
  return FloatToStrFixed(value, 0, true);
}

TTEPriceCodersManager::TTEPriceCodersManager(QObject* owner) : QObject(owner) {
  Instance() = this;
}

bool TTEPriceCodersManager::TryInitCoder(TTEPriceCoder& coder, const Variant& board, const Variant& code,
                                         bool historical) {
  ReleaseCoder(coder);
  if (const TVynRecord* security = fInitialized ? coder.GetSecRow(board, code) : nullptr) {
    coder.InitializeWithSecRow(security, historical);
    return true;
  }
  if (!fResolving) fWaiting.push_back(&coder);
  if (!fLoadingIsRequested) {
    const bool complete = coder.fManager.MarketType().HasAny({mktFO, mktCommodity, mktAuction});
    // Set first, since a job that is refused is answered at once.
    QScopedValueRollback requested(fLoadingIsRequested, true);
    coder.fManager.LoadTable("SECURITIES", {}, complete, {this, [this](TKelmaJob&) { OnSecsLoaded(); }});
    requested.commit();
  }
  return false;
}

void TTEPriceCodersManager::OnSecsLoaded() {
  fInitialized = true;
  fLoadingIsRequested = false;
  const QScopedValueRollback resolving(fResolving, true);
  while (!fWaiting.empty()) {
    ISettingsObserver& owner = fWaiting.front()->fOwner;
    fWaiting.pop_front();
    owner.SettingsChanged();
  }
}

void TTEPriceCodersManager::HandleBroadcast(TBroadcast& broadcast) {
  if (broadcast.Reason() == irKelmaSessionOpened) {
    fInitialized = false;
    if (!fLoadingIsRequested) fWaiting.clear();
  } else if (broadcast.Reason() == irKelmaSessionClosed) {
    fWaiting.clear();
    fLoadingIsRequested = false;
  }
}

TTEPriceCodersManager* PriceCodersManager() {
  return Instance();
}

}  // namespace salvent
