#pragma once

#include "engine/model/KelmaIface.h"
#include "engine/tables/SecuritiesTable.h"
#include "store/criteria/VynParams.h"

namespace salvent {

/// What is added to the price of a swap to value an order: its BASEPRICE, or else the security's. 0 for other kinds.
inline double SwapBasePrice(const TKelmaIface& market, const TVynRecord* security, const TVynParams& params) {
  const TSecuritiesTable& securities = *market.SecuritiesTable;
  if (security->AsChar(securities.cInstrType) != u'W') return 0;
  const Variant own = params.Get("BASEPRICE");
  return VarAssigned(own) ? own.ToDouble() : security->AsDouble(securities.cBasePrice);
}

}  // namespace salvent
