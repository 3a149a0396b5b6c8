#include "engine/books/OrderBooks.h"

#include "engine/model/KelmaIface.h"

namespace salvent {

namespace {

constexpr char16_t Active = u'O';
constexpr char16_t AwaitingActivation = u'T';

}  // namespace

std::optional<TOrderPlace> TOrderBooks::TQuotes::PlaceOf(const TVynRecord* row) const {
  const QChar side = row->AsChar(cBuySell);
  if ((side != u'B' && side != u'S') || row->GetIsNullC(cPrice)) return std::nullopt;
  return TOrderPlace{side == u'B' ? odBuy : odSell, row->AsDouble(cPrice), row->AsTime(cActTime)};
}

TOrderBooks::TOrderBooks(const TKelmaIface& iface)
    : fIface(iface), fOrders(*iface.OrdersTable->VynTable), fBookRows(*iface.OrderBookTable->VynTable) {}

void TOrderBooks::SetUserID(const QString& userId) {
  if (userId == fUserID) return;
  if (!fBooks.empty()) throw Exception("Cannot change USERID in not empty TOrderBooks");
  fUserID = userId;
}

const TOrderBook* TOrderBooks::GetOrderBook(const QString& secBoard, const QString& secCode) const {
  const auto found = fBooks.find({secBoard, secCode});
  return found == fBooks.end() ? nullptr : &found->second;
}

std::optional<TOrderBooks::TShare> TOrderBooks::ShareOf(const TVynRecord* order) const {
  const QChar status = order->AsChar(fOrders.cStatus);
  if (status != Active && status != AwaitingActivation) return std::nullopt;
  std::optional<TOrderPlace> place = fOrders.PlaceOf(order);
  if (!place) return std::nullopt;
  if (status == Active) place->ActTime = 0;
  return TShare{*place, {1, order->AsInt64(fOrders.cBalance), order->AsDouble(fOrders.cRepoBalance)}};
}

void TOrderBooks::Update(bool newOrder, const TVynRecord* order) {
  if (!fUserID.isEmpty() && order->AsString(fOrders.cUser) != fUserID) return;
  std::optional<TShare> now = ShareOf(order);
  if (!newOrder) {
    const std::optional<TShare> before = [&] {
      const TVynRecord::TOldValues oldValues(*order);
      return ShareOf(order);
    }();
    if (!before) return;
    const TOrderQueueLevel& old = before->Figures;
    if (now && now->Place == before->Place) {
      now->Figures = {0, now->Figures.Qty - old.Qty, now->Figures.Value - old.Value};
    } else {
      DoUpdate(order, before->Place, {-1, -old.Qty, -old.Value});
    }
  }
  if (now) DoUpdate(order, now->Place, now->Figures);
}

void TOrderBooks::DoUpdate(const TVynRecord* order, const TOrderPlace& place, const TOrderQueueLevel& change) {
  const QString board = order->AsString(fOrders.cBoard);
  const QString code = order->AsString(fOrders.cSec);
  TOrderBook& book = fBooks.try_emplace({board, code}, fIface, board, code).first->second;
  book.Update(place, change);

  // Users without orders don't pay for keeping the book sorted.
  if (!fBookView) fBookView = fBookRows.Table()->Select("SECBOARD,SECCODE,BUYSELL,PRICE", {}, {}, true);
  const Variant key[] = {board, code, place.BuySell == odBuy ? "B" : "S", place.Price};
  const int first = fBookView->Find(key);
  if (first < 0) return;
  // Several openings of one book have a row each.
  for (int index = first, last = fBookView->Find(key, loLastRow); index <= last; ++index) {
    TVynRecord* row = fBookView->Records()[index];
    if (row->AsTime(fBookRows.cActTime) == place.ActTime) UpdateBook(book, row, place);
  }
}

void TOrderBooks::FillOwnOrders(TVynRecord* bookRow) const {
  if (fBooks.empty()) return;
  const TOrderBook* book = GetOrderBook(bookRow->AsString(fBookRows.cBoard), bookRow->AsString(fBookRows.cSec));
  const std::optional<TOrderPlace> place = fBookRows.PlaceOf(bookRow);
  if (book && place && book->FindLevel(*place)) UpdateBook(*book, bookRow, *place);
}

void TOrderBooks::UpdateBook(const TOrderBook& book, TVynRecord* bookRow, const TOrderPlace& place) const {
  const TOrderQueueLevel* level = book.FindLevel(place);
  const auto put = [=](const TVynColumn* column, const Variant& value) {
    if (column) bookRow->SetDataC(column, value);
  };
  WriteToRow(*bookRow, [&] {
    put(fBookRows.cMyNum, level ? Variant(level->Num) : Null);
    put(fBookRows.cMyQty, level ? Variant(level->Qty) : Null);
    put(fBookRows.cMyVal, level && book.CanCalcValue() ? Variant(book.LevelValue(place, *level)) : Null);
  });
}

}  // namespace salvent
