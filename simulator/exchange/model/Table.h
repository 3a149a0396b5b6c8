#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "simulator/exchange/model/Schema.h"
#include "simulator/exchange/model/Value.h"

namespace simulator {

class Table;

/// Counts the changes of one table.
using Version = uint64_t;

/// A row that remembers when each of its values last changed. Naming a field that its table lacks throws.
class Row {
public:
  explicit Row(Table& table);

  const Value& operator[](std::string_view field) const;
  /// Key fields can't be changed.
  void Set(const Record& values);
  void Add(const std::string& field, Decimal amount) { Set({{field, (*this)[field].Number() + amount}}); }
  /// Whether it has all the values that are not null. Names that its table lacks are passed over.
  bool Matches(const Record& values) const;

  const Value& At(size_t index) const { return cells_[index].value; }
  Version Created() const { return created_; }
  Version Changed() const { return changed_; }
  Version Changed(size_t index) const { return cells_[index].changed; }

private:
  friend class Table;

  struct Cell {
    Value value;
    Version changed = 0;
  };

  Table& table_;
  std::vector<Cell> cells_;
  /// Its place among the rows of its table.
  size_t index_ = 0;
  Version created_;
  Version changed_;
};

/// The rows of one table of the interface. Rows keep their address and are never removed: the protocol can't tell a
/// client of a removal.
class Table {
public:
  explicit Table(const Message& definition);
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const Message& Definition() const { return definition_; }
  Version CurrentVersion() const { return version_; }
  bool Has(std::string_view field) const { return indexes_.contains(field); }
  size_t IndexOf(std::string_view field) const;

  std::deque<Row>& Rows() { return rows_; }
  const std::deque<Row>& Rows() const { return rows_; }
  /// The row with these key values, given in the order of the key fields, or null.
  Row* Find(const std::vector<Value>& key) const;
  /// The rows whose key begins with these values, in the order of their keys.
  std::vector<Row*> FindAll(const std::vector<Value>& keyStart) const;
  /// Changes the row that has the key among the values, or adds one.
  Row& Put(const Record& values);
  /// The places of the rows changed after `known`, from the place `first` on, in the order of the rows. It costs
  /// in proportion to the rows changed, not to all the rows of the table.
  std::vector<size_t> ChangedSince(Version known, size_t first) const;
  /// Calls `watcher` after each row that is added, and after each `Set` that changes a row.
  void Watch(std::function<void(const Row&)> watcher) { watchers_.push_back(std::move(watcher)); }

private:
  friend class Row;

  const Message& definition_;
  std::unordered_map<std::string_view, size_t> indexes_;
  std::deque<Row> rows_;
  std::map<std::vector<Value>, Row*> rowsByKey_;
  /// The place of every row, by the version of its last change.
  std::map<Version, size_t> rowsByChange_;
  Version version_ = 0;
  std::vector<std::function<void(const Row&)>> watchers_;

  void Changed(const Row& row) const;
  void Moved(const Row& row, Version before);
};

}  // namespace simulator
