#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "settings/valuesets/ValueSet.h"

class QObject;

namespace salvent {

class TVynStore;

/// The user's value sets, at most one of each type, in the order of their registration.
class TValueSets {
public:
  TValueSets() = default;
  Q_DISABLE_COPY_MOVE(TValueSets)

  int Count() const { return static_cast<int>(fSets.size()); }
  TValueSet& GetByIndex(int index) const;
  /// These two give null for a set that isn't registered.
  TValueSet* GetSet(TValueSetType type) const;
  TValueSet* Find(const QString& typeName) const;

  /// Throws for a second set of a type, and for `vstSecs` beside `vstFoSecTypes`.
  TValueSet& Add(std::unique_ptr<TValueSet> set);
  void Clear();
  /// Makes this collection equal to the other one, marking only what differed.
  void CopyFrom(const TValueSets& source);

  /// Reads the sets that are registered.
  void Load(const TXmlNode& element);
  void Save(const TXmlNode& element);

  /// Undoes what editing the copy `edited` did to the tables of external sets. Errors are dropped.
  void Refresh(QObject* form, TVynStore& store, const TValueSets& edited);

  /// Whether anything changed since the last load or save.
  bool Modified() const { return fModified; }
  void MarkModified() { fModified = true; }
  void ClearModified();
  /// Whoever changed the sets calls it when done.
  void Changed();

  std::function<void(TValueSets&)> OnChange;
  /// How many linked tables are still to be loaded before the files of the external sets are read.
  int LinkedTableCount = 0;

private:
  std::vector<std::unique_ptr<TValueSet>> fSets;
  bool fModified = false;
};

}  // namespace salvent
