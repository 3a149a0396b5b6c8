#pragma once

#include <memory>
#include <vector>

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>

#include "bench/workload/Workload.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

/// The workload in a plain table model under two sorting proxies.
class ProxyModelPeer : private QAbstractTableModel {
public:
  explicit ProxyModelPeer(const Workload& workload);

  void Apply(const Tick& tick);

private:
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : std::ssize(rows_); }
  int columnCount(const QModelIndex&) const override { return kColumns.size(); }
  QVariant data(const QModelIndex& index, int role) const override;

  std::vector<QVariantList> rows_;
  QHash<int, int> rowOfKey_;
  QSortFilterProxyModel byPrice_;
  QSortFilterProxyModel buysByBalance_;
};

/// The workload as typed rows in one container with a unique hashed key and two ranked indices: all rows by price, and
/// the buys by balance.
class MultiIndexPeer {
public:
  explicit MultiIndexPeer(const Workload& workload);
  ~MultiIndexPeer();

  void Apply(const Tick& tick);

private:
  struct Rows;
  std::unique_ptr<Rows> rows_;
};

/// The workload in an in-memory database with the two matching indexes, updated inside one open transaction.
class SqlitePeer {
public:
  explicit SqlitePeer(const Workload& workload);

  void Apply(const Tick& tick);

private:
  using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

  Statement Prepare(const QString& sql);
  void Run(const Statement& statement);

  std::unique_ptr<sqlite3, int (*)(sqlite3*)> database_{nullptr, nullptr};
  Statement update_{nullptr, nullptr};
};

}  // namespace bench
