#include "bench/store/Peers.h"

#include <algorithm>
#include <array>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ranked_index.hpp>
#include <boost/multi_index_container.hpp>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>

namespace bench {
namespace {

/// The peers keep a decimal as its scaled integer, which is the cheapest for them to compare.
qint64 ToInteger(const Variant& value) {
  return salvent::VarIsFixed(value) ? value.ToFixed().Value : value.ToInt64();
}

template <std::size_t Length>
std::array<char, Length> ToText(const Variant& value) {
  std::array<char, Length> text{};
  const QByteArray bytes = value.ToAnsi();
  std::copy_n(bytes.constData(), std::min<std::size_t>(Length, bytes.size()), text.begin());
  return text;
}

/// A row of the workload, typed as its columns are: decimals are scaled integers.
struct Row {
  int orderNo;
  char buySell;
  std::int64_t price;
  std::int64_t balance;
  std::array<char, 4> board;
  std::array<char, 12> secCode;
  std::array<char, 12> firmId;
  std::array<char, 12> account;
  std::int64_t quantity;
  std::int64_t hidden;
  std::int64_t value;
  std::int64_t rate;
  std::int64_t fee;
  std::int64_t limitPrice;
  std::int64_t stopPrice;
  int lotSize;
  int session;
  int userNo;
  int linkedNo;
  std::array<char, 8> comment;
};

/// A buy's balance; the sells share one key beyond every buy's, so that the index has the buys in front, in order, and
/// never moves a sell.
struct BuysBalance {
  using result_type = std::int64_t;
  result_type operator()(const Row& row) const {
    return row.buySell == 'B' ? row.balance : std::numeric_limits<result_type>::max();
  }
};

}  // namespace

namespace multi = boost::multi_index;

struct MultiIndexPeer::Rows
    : multi::multi_index_container<
          Row, multi::indexed_by<multi::hashed_unique<multi::member<Row, int, &Row::orderNo>>,
                                 multi::ranked_non_unique<multi::member<Row, std::int64_t, &Row::price>>,
                                 multi::ranked_non_unique<BuysBalance>>> {};

MultiIndexPeer::MultiIndexPeer(const Workload& workload) : rows_(std::make_unique<Rows>()) {
  static_assert(kColumns.size() == 20, "A row has a member for each column");
  rows_->reserve(workload.RowCount());
  workload.ForEachRow([this](const std::vector<Variant>& values) {
    const auto number = [&](int column) { return ToInteger(values[column]); };
    const auto integer = [&](int column) { return static_cast<int>(number(column)); };
    rows_->insert({.orderNo = integer(kKey),
                   .buySell = values[kSide].ToAnsi().front(),
                   .price = number(kPrice),
                   .balance = number(kBalance),
                   .board = ToText<4>(values[4]),
                   .secCode = ToText<12>(values[5]),
                   .firmId = ToText<12>(values[6]),
                   .account = ToText<12>(values[7]),
                   .quantity = number(8),
                   .hidden = number(9),
                   .value = number(10),
                   .rate = number(11),
                   .fee = number(12),
                   .limitPrice = number(13),
                   .stopPrice = number(14),
                   .lotSize = integer(15),
                   .session = integer(16),
                   .userNo = integer(17),
                   .linkedNo = integer(18),
                   .comment = ToText<8>(values[19])});
  });
  if (std::ssize(*rows_) != workload.RowCount()) throw std::logic_error("The keys must be unique");
}

MultiIndexPeer::~MultiIndexPeer() = default;

void MultiIndexPeer::Apply(const Tick& tick) {
  const auto row = rows_->find(tick.key);
  rows_->modify(row, [&](Row& values) {
    values.price = tick.price.Value;
    values.balance = tick.balance;
  });
}

ProxyModelPeer::ProxyModelPeer(const Workload& workload) {
  workload.ForEachRow([this](const std::vector<Variant>& values) {
    rowOfKey_.insert(values[kKey].ToInt(), std::ssize(rows_));
    QVariantList& row = rows_.emplace_back();
    for (const Variant& value : values) row << (value.IsString() ? QVariant(value.ToString()) : ToInteger(value));
  });
  byPrice_.setSourceModel(this);
  byPrice_.sort(kPrice);
  buysByBalance_.setFilterKeyColumn(kSide);
  buysByBalance_.setFilterFixedString("B");
  buysByBalance_.setSourceModel(this);
  buysByBalance_.sort(kBalance);
  // A proxy maps its rows only when it is first asked for them.
  if (byPrice_.rowCount() != 2 * buysByBalance_.rowCount())
    throw std::logic_error("The filter must pass half the rows");
}

QVariant ProxyModelPeer::data(const QModelIndex& index, int role) const {
  return role == Qt::DisplayRole ? rows_[index.row()][index.column()] : QVariant();
}

void ProxyModelPeer::Apply(const Tick& tick) {
  const int row = rowOfKey_.value(tick.key);
  rows_[row][kPrice] = qint64{tick.price.Value};
  rows_[row][kBalance] = qint64{tick.balance};
  Q_EMIT dataChanged(index(row, kPrice), index(row, kBalance));
}

SqlitePeer::SqlitePeer(const Workload& workload) {
  sqlite3* database = nullptr;
  sqlite3_open(":memory:", &database);
  database_ = {database, sqlite3_close};

  QStringList columns;
  for (const ColumnDefinition& column : kColumns)
    columns << column.name + QString(column.length > 0 ? " TEXT" : " INTEGER");
  columns[kKey] += " PRIMARY KEY";
  Run(Prepare("CREATE TABLE ORDERS (" + columns.join(u',') + ")"));
  Run(Prepare("BEGIN"));

  const Statement insert = Prepare("INSERT INTO ORDERS VALUES (" + QStringList(columns.size(), "?").join(u',') + ")");
  workload.ForEachRow([&](const std::vector<Variant>& values) {
    for (int place = 1; const Variant& value : values) {
      if (value.IsString()) {
        sqlite3_bind_text(insert.get(), place++, value.ToAnsi().constData(), -1, SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_int64(insert.get(), place++, ToInteger(value));
      }
    }
    Run(insert);
  });
  Run(Prepare("CREATE INDEX BY_PRICE ON ORDERS (PRICE)"));
  Run(Prepare("CREATE INDEX BUYS_BY_BALANCE ON ORDERS (BALANCE) WHERE BUYSELL = 'B'"));
  update_ = Prepare("UPDATE ORDERS SET PRICE = ?, BALANCE = ? WHERE ORDERNO = ?");
}

void SqlitePeer::Apply(const Tick& tick) {
  sqlite3_bind_int64(update_.get(), 1, tick.price.Value);
  sqlite3_bind_int64(update_.get(), 2, tick.balance);
  sqlite3_bind_int(update_.get(), 3, tick.key);
  Run(update_);
}

SqlitePeer::Statement SqlitePeer::Prepare(const QString& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(database_.get(), qUtf8Printable(sql), -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(database_.get()));
  }
  return {statement, sqlite3_finalize};
}

void SqlitePeer::Run(const Statement& statement) {
  if (sqlite3_step(statement.get()) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(database_.get()));
  sqlite3_reset(statement.get());
}

}  // namespace bench
