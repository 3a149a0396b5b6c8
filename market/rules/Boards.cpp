#include "market/rules/Boards.h"

#include "store/VynData.h"

namespace salvent {

bool IsOTCT(const QString& board) {
  return board == "OTCT" || board == "OTCF";
}

bool IsOunce(const TVynRecord* security) {
  const TVynColumn* asset = security ? security->Table()->Columns().Find("ASSET") : nullptr;
  return asset && security->AsString(asset) == "XAU";
}

}  // namespace salvent
