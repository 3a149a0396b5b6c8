#include "engine/securities/Markets.h"

#include "engine/model/KelmaIface.h"
#include "store/VynData.h"

namespace salvent {

namespace {

bool MarketsAreToldApart() {
  return SupportedMarketTypes.HasAny({mktGko, mktDeposits});
}

PSecurityAttributes WholeMarket(bool deposits) {
  static const TSecurityAttributes GkoMarket{{.MarketId = {"GKO"}}, {}};
  static const TSecurityAttributes DepzMarket{{.MarketId = {"DEPZ"}}, {}};
  return deposits ? &DepzMarket : &GkoMarket;
}

}  // namespace

PSecurityAttributes GetMarketAttributes(const TKelmaSecurity& security) {
  if (!MarketsAreToldApart() || security.MarketId.IsBlank()) return nullptr;
  const std::string_view id(security.MarketId.data(), security.MarketId.size());
  return WholeMarket(id != "GKO " && id != "GSO " && id != "SPEC");
}

PSecurityAttributes TryInstrIdToMarketId(const TKelmaIface& iface, std::string_view instrId) {
  if (!MarketsAreToldApart() || instrId.empty() || !iface.InstrTable || !iface.InstrTable->VynTable) return nullptr;
  const TVynRecord* instrument =
      iface.InstrTable->VynTable->Records().Find({QByteArrayView(instrId.substr(0, 4)).toByteArray()});
  return instrument ? WholeMarket(instrument->AsChar("INSTRTYPE") == u'Z') : nullptr;
}

}  // namespace salvent
