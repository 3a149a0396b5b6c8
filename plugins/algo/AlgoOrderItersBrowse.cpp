#include "plugins/algo/AlgoOrderItersBrowse.h"

#include "foundation/translation/Texts.h"
#include "plugins/algo/AlgoStorage.h"
#include "store/tables/VynRecord.h"

namespace salvent {
namespace {

/// The window's caption and the number of the algo order whose iterations it lists.
constexpr TText NumberedCaption{"Algo", "ItersCaption", "%s #%d"};

}  // namespace

TfrAlgoOrderItersBrowse::TfrAlgoOrderItersBrowse(QWidget* owner) : TfrBaseBrowse(owner) {}

QString TfrAlgoOrderItersBrowse::FormatCaption(bool full) {
  const PVynContext context = GetContext();
  if (!full || !context) return TfrBaseBrowse::FormatCaption(false);
  fOwnCaption = context->GetCaption();
  bool number = false;
  const std::int64_t orderNo = VarToStr(context->GetParams().Get("ALGOORDERNO")).toLongLong(&number);
  const std::int64_t shown = number ? orderNo : -1;
  fCaption = shown < 0 ? context->GetCaption() : NumberedCaption(context->GetCaption(), shown);
  const TAlgoStorage* storage = AlgoStorage();
  const TVynRecord* order = storage && shown >= 0 ? storage->AlgoOrders().FindOrder(shown) : nullptr;
  if (order) {
    const TAlgoOrdersTable& orders = storage->AlgoOrders();
    TVynParams params;
    params.Add("SECCODE", order->GetDataC(orders.cSec)).SetOptions({poNoCompare});
    params.Add("SECBOARD", order->GetDataC(orders.cBoard)).SetOptions({poNoCompare});
    params.Add("dummy_buysell", GetLongEnum(orders.cBuySell, order->GetDataC(orders.cBuySell)))
        .SetOptions({poNoCompare, poAuxiliary});
    params.Add("dummy_mktlimit", GetLongEnum(orders.cMktLimit, order->GetDataC(orders.cMktLimit)))
        .SetOptions({poNoCompare, poAuxiliary});
    fCaption = DisplayParams(CaptionTable(), params, psAfter) + fCaption;
  }
  return TfrBaseBrowse::FormatCaption(false);
}

}  // namespace salvent
