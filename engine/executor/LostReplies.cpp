#include "engine/executor/LostReplies.h"

#include <cmath>

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "engine/executor/QelExecutor.h"
#include "engine/model/KelmaIface.h"
#include "engine/session/QelClient.h"
#include "foundation/prompts/UserPrompts.h"
#include "platform/Fixed.h"
#include "platform/FormatSettings.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

/// What an order is told apart by, where it was sent with a value.
constexpr const char* IdentifyingFields[] = {"SECBOARD", "SECCODE", "BUYSELL",    "PRICE",    "QUANTITY",
                                             "HIDDEN",   "ACCOUNT", "CLIENTCODE", "BROKERREF"};
/// The exchange may stamp an order's time of entry a little before the terminal's clock logged it.
constexpr TDateTime ClockSlack = 2.0 / SecsPerDay;

double NumberOf(const Variant& value, bool* ok = nullptr) {
  if (ok) *ok = value.IsNumeric();
  return value.IsNumeric() ? value.ToDouble() : VarToStr(value).toDouble(ok);
}

/// A blank says nothing, nor does a market order's price of 0.
bool Given(const char* field, const Variant& sent) {
  if (!VarAssigned(sent) || Trim(VarToStr(sent)).isEmpty()) return false;
  return QLatin1String(field) != "PRICE" || NumberOf(sent) != 0;
}

bool SameValue(const QString& field, const Variant& sent, const Variant& stored) {
  if (stored.IsNumeric()) {
    bool ok = false;
    const double value = NumberOf(sent, &ok);
    return ok && std::abs(value - stored.ToDouble()) <= 1e-9 * std::max(1.0, std::abs(value));
  }
  const QString wanted = Trim(VarToStr(sent));
  const QString text = Trim(VarToStr(stored));
  // The exchange keeps a broker's reference behind the client code.
  return text == wanted || (field == "BROKERREF" && text.endsWith('/' + wanted));
}

TVynTable* OrdersOf(const TQelClient& principal) {
  const TKelmaIface* market = principal.Market();
  return market && market->OrdersTable ? market->OrdersTable->VynTable : nullptr;
}

}  // namespace

bool TLostReplies::EntersOrder(const TKelmaExecuteJob& job) {
  const TVynParams* params = job.Params();
  const TKelmaMessage* orders = job.KelmaMsg ? job.KelmaMsg->Iface().OrdersTable : nullptr;
  return params && orders && job.KelmaMsg->AffectsTable(orders) && !params->Find("ORDERNO") &&
         VarAssigned(params->Get("SECCODE")) && VarAssigned(params->Get("BUYSELL")) &&
         VarAssigned(params->Get("QUANTITY"));
}

void TLostReplies::Add(const TKelmaExecuteJob& job) {
  const TVynParams* params = job.Params();
  TVynTable* orders = OrdersOf(fExecutor.Principal());
  if (!orders || !EntersOrder(job) || fLastAdded.lock().get() == &job) return;
  fLastAdded = job.shared_from_this();

  TLost lost{.Params = *params};
  if (const TVynRecord* row = job.TransLogRow()) {
    lost.TransNo = row->AsInteger("TRANSNO");
    lost.Sent = row->AsTime("TIME");
  }
  const TLost earlier{.Params = *params};
  for (const TVynRecord* order : orders->Records()) {
    if (Matches(earlier, *order)) lost.Known.insert(order->AsInt64("ORDERNO"));
  }
  fLost.push_back(std::move(lost));
}

void TLostReplies::SessionReady() {
  if (fLost.empty() || fAsked) return;
  const TVynTable* orders = OrdersOf(fExecutor.Principal());
  if (!orders) return;
  fAsked = true;
  // Read whole and at once, so that an order that isn't there never ran.
  fExecutor.LoadTable(
      fExecutor.Principal().Market()->OrdersTable->Name,
      {.complete = true, .onDone = {this, [this](TKelmaJob& job) { OrdersRead(job); }}, .loadType = tltInfoRequest});
}

void TLostReplies::OrdersRead(const TKelmaJob& job) {
  if (!job.Success || !OrdersOf(fExecutor.Principal())) return;
  std::set<std::int64_t> taken;
  QStringList told;
  for (const TLost& lost : std::exchange(fLost, {})) {
    const TVynRecord* order = FindOrder(lost, taken);
    if (order) taken.insert(order->AsInt64("ORDERNO"));
    told << Resolve(lost, order);
  }
  UserPrompts().Show({.kind = mtInformation,
                      .message = TranslateQELConst(told.size() == 1 ? "LostOrderTitle" : "LostOrdersTitle"),
                      .content = told.join('\n'),
                      .activeButton = mrClose});
}

const TVynRecord* TLostReplies::FindOrder(const TLost& lost, const std::set<std::int64_t>& taken) const {
  const TVynRecord* found = nullptr;
  for (const TVynRecord* order : OrdersOf(fExecutor.Principal())->Records()) {
    const std::int64_t number = order->AsInt64("ORDERNO");
    if (lost.Known.contains(number) || taken.contains(number) || !Matches(lost, *order)) continue;
    if (!found || number < found->AsInt64("ORDERNO")) found = order;
  }
  return found;
}

bool TLostReplies::Matches(const TLost& lost, const TVynRecord& order) const {
  const TVynTable& orders = *order.Table();
  for (const char* field : IdentifyingFields) {
    const Variant sent = lost.Params.Get(field);
    const TVynColumn* column = orders.Columns().Find(field);
    if (column && Given(field, sent) && !SameValue(field, sent, order.GetDataC(column))) return false;
  }
  // An administrator enters orders in the name of a member's user.
  const QString& user = fExecutor.Principal().UserID();
  if (!lost.Params.Find("USERFIRMID") && orders.Columns().Find("USERID") && !user.isEmpty() &&
      !SameText(Trim(order.AsString("USERID")), user)) {
    return false;
  }
  if (lost.Sent == 0 || !orders.Columns().Find("ORDERTIME") || !VarAssigned(order.GetDataN("ORDERTIME"))) return true;
  return TimeOf(order.AsTime("ORDERTIME")) >= TimeOf(lost.Sent) - ClockSlack;
}

QString TLostReplies::Resolve(const TLost& lost, const TVynRecord* order) const {
  const QString number = order ? order->AsString("ORDERNO") : QString();
  if (TVynRecord* row = lost.TransNo ? fExecutor.TransLog().Records().Find({lost.TransNo}) : nullptr) {
    row->Modify([&] {
      row->SetDataN("STATUS", order ? "Y" : "N");
      row->SetDataN("MESSAGE", order ? Format(TranslateQELConst("LostOrderRanLog"), number)
                                     : TranslateQELConst("LostOrderNotRunLog"));
    });
  }
  return order ? Format(TranslateQELConst("LostOrderRan"), Describe(lost.Params), number)
               : Format(TranslateQELConst("LostOrderNotRun"), Describe(lost.Params));
}

QString TLostReplies::Describe(const TVynParams& params) {
  const QString side = TranslateQELConst(VarToStr(params.Get("BUYSELL")) == "S" ? "OrderSell" : "OrderBuy");
  // The lots grouped as the confirmation showed them.
  const QString lots = VarToStr(params.Get("QUANTITY"));
  bool whole = false;
  const qlonglong count = lots.toLongLong(&whole);
  const QString shownLots = whole ? FixedToStr(TFixed(count), FormatSettings(), true) : lots;
  QString text = side + ' ' + shownLots + ' ' + VarToStr(params.Get("SECCODE"));
  const Variant price = params.Get("PRICE");
  if (!Given("PRICE", price)) return text;
  const TUlmarManager* manager = TUlmarManager::Instance();
  const QString shown = manager ? manager->FormatPrice(NumberOf(price), params) : VarToStr(price);
  return text + ' ' + Format(TranslateQELConst("OrderAtPrice"), shown);
}

}  // namespace salvent
