#include "plugins/rfs/RfsFormat.h"

#include <memory>

#include "plugins/rfs/RfsStorage.h"
#include "store/render/VynInterfaces.h"
#include "store/tables/VynRecord.h"
#include "ui/toolkit/images/ImageIndex.h"

namespace salvent {

int TAuctionStatusRenderer::GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const {
  switch (row->AsChar(keyColumn).unicode()) {
    case u'A': return riActive;
    case u'M': return riMatched;
    case u'C':
    case u'F':
    case u'R': return riWithdrawn;
    case u'V': return riWaiting;
    default: return -1;
  }
}

int TQuoteStatusRenderer::GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const {
  switch (row->AsChar(keyColumn).unicode()) {
    case u'O': return riActive;
    case u'B':
    case u'S': return riMatched;
    case u'C':
    case u'E':
    case u'F':
    case u'R':
    case u'W': return riWithdrawn;
    case u'H':
    case u'V': return riWaiting;
    default: return -1;
  }
}

QString TRfsAmountFormatter::Format(const TVynColumn* column, const TVynRecord* row, const Variant& value) {
  QString text = column->FormatValue(value, row);
  const TRfsStorage* storage = RfsStorage();
  const TVynRecord* security = storage ? storage->Securities().Find(row, fSecBoard.get(), fSecCode.get()) : nullptr;
  if (text.isEmpty() || !security) return text;
  if (TRfsSecsTable::IsOunce(security)) return text + " oz";
  return TRfsSecsTable::IsMetal(security) ? text + " g" : text;
}

void RegisterRfsFormats() {
  RegisterVynInterface("AuctionStatus", {.Renderer = std::make_shared<TAuctionStatusRenderer>()});
  RegisterVynInterface("AuctionBuySell", {.Renderer = std::make_shared<TBuySellRenderer>()});
  RegisterVynInterface("RfsQuoteStatus", {.Renderer = std::make_shared<TQuoteStatusRenderer>()});
}

}  // namespace salvent
