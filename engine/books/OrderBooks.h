#pragma once

#include <map>
#include <optional>
#include <utility>

#include "engine/books/OrderBook.h"
#include "store/helpers/VynHelpers.h"

namespace salvent {

/// Sums the user's active orders by security, side and price, and writes the sums into the rows of the order book.
class TOrderBooks {
public:
  /// The interface must have store tables for its securities, orders and order book.
  explicit TOrderBooks(const TKelmaIface& iface);

  /// From now on only this user's orders count. Throws once there are books.
  void SetUserID(const QString& userId);
  /// Takes in a new order, or the change of one that is being edited.
  void Update(bool newOrder, const TVynRecord* order);
  void FillOwnOrders(TVynRecord* bookRow) const;

  int Count() const { return static_cast<int>(fBooks.size()); }
  /// Null for a security without orders so far.
  const TOrderBook* GetOrderBook(const QString& secBoard, const QString& secCode) const;

private:
  /// The columns that an order and a row of the book have in common.
  struct TQuotes : TNamedTableHelper {
    explicit TQuotes(TVynTable& table) : TNamedTableHelper(*table.Store(), table.Name()) {}

    /// Nothing for a row without a side or a price.
    std::optional<TOrderPlace> PlaceOf(const TVynRecord* row) const;

    TVynColumn* cBoard = Bind("SECBOARD");
    TVynColumn* cSec = Bind("SECCODE");
    TVynColumn* cBuySell = Bind("BUYSELL");
    TVynColumn* cPrice = Bind("PRICE");
    TVynColumn* cActTime = Bind("ACTIVATIONTIME", caOptional);
  };

  struct TOrders : TQuotes {
    using TQuotes::TQuotes;

    TVynColumn* cUser = Bind("USERID");
    TVynColumn* cStatus = Bind("STATUS");
    TVynColumn* cBalance = Bind("BALANCE");
    TVynColumn* cRepoBalance = Bind("REPOVALUEBALANCE", caOptional);
  };

  struct TBookRows : TQuotes {
    using TQuotes::TQuotes;

    TVynColumn* cMyNum = Bind("MYORDERS", caOptional);
    TVynColumn* cMyQty = Bind("VOLUME", caOptional);
    TVynColumn* cMyVal = Bind("VALUE", caOptional);
  };

  /// What one order adds to its book.
  struct TShare {
    TOrderPlace Place;
    TOrderQueueLevel Figures;
  };

  /// Nothing for an order that doesn't count.
  std::optional<TShare> ShareOf(const TVynRecord* order) const;
  void DoUpdate(const TVynRecord* order, const TOrderPlace& place, const TOrderQueueLevel& change);
  void UpdateBook(const TOrderBook& book, TVynRecord* bookRow, const TOrderPlace& place) const;

  const TKelmaIface& fIface;
  const TOrders fOrders;
  const TBookRows fBookRows;
  TVynViewPtr fBookView;
  QString fUserID;
  std::map<std::pair<QString, QString>, TOrderBook> fBooks;
};

}  // namespace salvent
