#include "bench/store/Peers.h"

#include <sqlite3.h>
#include <stdexcept>

namespace bench {
namespace {

/// The peers keep a decimal as its scaled integer, which is the cheapest for them to compare.
qint64 ToInteger(const Variant& value) {
  return salvent::VarIsFixed(value) ? value.ToFixed().Value : value.ToInt64();
}

}  // namespace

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
