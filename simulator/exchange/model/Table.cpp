#include "simulator/exchange/model/Table.h"

#include <algorithm>
#include <stdexcept>

namespace simulator {

Row::Row(Table& table)
    : table_(table), cells_(table.Definition().outputs.size()), created_(++table.version_), changed_(created_) {}

const Value& Row::operator[](std::string_view field) const {
  return At(table_.IndexOf(field));
}

void Row::Set(const Record& values) {
  const Version before = changed_;
  for (const auto& [field, value] : values) {
    const size_t index = table_.IndexOf(field);
    if (At(index) == value) continue;
    if (table_.Definition().outputs[index].key) throw std::logic_error("Cannot change the key field " + field);
    changed_ = ++table_.version_;
    cells_[index] = {value, changed_};
  }
  if (changed_ == before) return;
  table_.Moved(*this, before);
  table_.Changed(*this);
}

bool Row::Matches(const Record& values) const {
  return std::ranges::all_of(values, [&](const Record::Entry& entry) {
    return entry.second.IsNull() || !table_.Has(entry.first) || (*this)[entry.first] == entry.second;
  });
}

Table::Table(const Message& definition) : definition_(definition) {
  for (size_t i = 0; i < definition.outputs.size(); ++i) indexes_[definition.outputs[i].name] = i;
}

size_t Table::IndexOf(std::string_view field) const {
  const auto found = indexes_.find(field);
  if (found == indexes_.end()) throw std::logic_error(definition_.name + " has no field " + std::string(field));
  return found->second;
}

Row* Table::Find(const std::vector<Value>& key) const {
  const auto found = rowsByKey_.find(key);
  return found == rowsByKey_.end() ? nullptr : found->second;
}

std::vector<Row*> Table::FindAll(const std::vector<Value>& keyStart) const {
  std::vector<Row*> rows;
  const auto begins = [&](const std::vector<Value>& key) {
    return key.size() >= keyStart.size() && std::equal(keyStart.begin(), keyStart.end(), key.begin());
  };
  for (auto found = rowsByKey_.lower_bound(keyStart); found != rowsByKey_.end() && begins(found->first); ++found)
    rows.push_back(found->second);
  return rows;
}

Row& Table::Put(const Record& values) {
  std::vector<Value> key;
  for (const Field& field : definition_.outputs) {
    if (field.key) key.push_back(values[field.name]);
  }
  if (Row* row = Find(key)) {
    row->Set(values);
    return *row;
  }
  Row row(*this);
  row.index_ = rows_.size();
  for (const auto& [field, value] : values) row.cells_[IndexOf(field)].value = value;
  Row& added = rows_.emplace_back(std::move(row));
  if (!key.empty()) rowsByKey_.emplace(std::move(key), &added);
  rowsByChange_.emplace_hint(rowsByChange_.end(), added.changed_, added.index_);
  Changed(added);
  return added;
}

std::vector<size_t> Table::ChangedSince(Version known, size_t first) const {
  std::vector<size_t> places;
  const auto since = rowsByChange_.upper_bound(known);
  if (since == rowsByChange_.begin()) {
    // Every row changed since: all of them from the first place on, already in their order.
    for (size_t place = first; place < rows_.size(); ++place) places.push_back(place);
    return places;
  }
  for (auto each = since; each != rowsByChange_.end(); ++each) {
    if (each->second >= first) places.push_back(each->second);
  }
  std::ranges::sort(places);
  return places;
}

void Table::Moved(const Row& row, Version before) {
  // The row's entry moves to the newest end, without allocating a new one.
  auto entry = rowsByChange_.extract(before);
  entry.key() = row.changed_;
  rowsByChange_.insert(rowsByChange_.end(), std::move(entry));
}

void Table::Changed(const Row& row) const {
  for (const auto& watcher : watchers_) watcher(row);
}

}  // namespace simulator
