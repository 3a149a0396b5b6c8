#pragma once

#include <functional>
#include <map>
#include <utility>

#include <QStringList>

#include "platform/Variant.h"
#include "platform/Xml.h"

// An id names a row of a value set's table: the texts of its key columns, joined by tabs. Ids and boards are compared
// exactly.
namespace salvent {

/// Called when something has really changed.
using TModifiedHandler = std::function<void()>;

/// The ids that belong to a set on one board: those stored or, in exclude mode, all but those.
class TValueList {
public:
  explicit TValueList(TModifiedHandler onModified = {}) : fOnModified(std::move(onModified)) {}
  Q_DISABLE_COPY_MOVE(TValueList)

  bool Contains(const QString& id) const;
  /// These two return whether the list changed.
  bool Include(const QString& id) { return Store(id, !fExcludeMode); }
  bool Exclude(const QString& id) { return Store(id, fExcludeMode); }
  bool Empty() const { return !fExcludeMode && fIds.isEmpty(); }

  /// The stored ids, sorted.
  const QStringList& Values() const { return fIds; }
  int Count() const { return static_cast<int>(fIds.size()); }
  /// One key column, from 0, of a stored id; empty beyond the last.
  QString GetId(int index, int field) const { return fIds.at(index).section('\t', field, field); }

  bool ExcludeMode() const { return fExcludeMode; }
  /// Converts nothing: the stored ids take the opposite meaning.
  void SetExcludeMode(bool excludeMode) { fExcludeMode = excludeMode; }
  void Assign(const TValueList& source) { Replace(source.fIds, source.fExcludeMode); }
  /// Removes the stored ids and keeps the mode.
  void Clear() { Replace({}, fExcludeMode); }

  void Load(const TXmlNode& element);
  void Save(const TXmlNode& element) const;

private:
  bool Store(const QString& id, bool stored);
  void Replace(const QStringList& ids, bool excludeMode);

  QStringList fIds;
  bool fExcludeMode = false;
  TModifiedHandler fOnModified;
};

/// The lists of a set, by board. On a board without a list, every row belongs to the set.
class TValueListList {
public:
  explicit TValueListList(TModifiedHandler onModified) : fOnModified(std::move(onModified)) {}

  int Count() const { return static_cast<int>(fLists.size()); }
  /// Sorted.
  QStringList Boards() const;
  /// Null for a board without a list.
  TValueList* GetList(const QString& board);
  const TValueList* GetList(const QString& board) const;
  /// The board's list, created empty if need be.
  TValueList& Ensure(const QString& board);
  /// Copies the list; null removes the board's.
  void SetList(const QString& board, const TValueList* list);
  void CopyFrom(const TValueListList& source);
  void Clear();

  /// These take the element of the set.
  void Load(const TXmlNode& set);
  void Save(const TXmlNode& set) const;

private:
  std::map<QString, TValueList> fLists;
  TModifiedHandler fOnModified;
};

/// The default values of a set, by board.
class TValueDefaultList {
public:
  explicit TValueDefaultList(TModifiedHandler onModified) : fOnModified(std::move(onModified)) {}

  QStringList Boards() const;
  /// Empty for a board without a default.
  Variant GetDefault(const QString& board) const;
  /// Empty removes the board's default.
  void SetDefault(const QString& board, const Variant& value);
  void CopyFrom(const TValueDefaultList& source);
  void Clear();

  /// These take the element of the set.
  void Load(const TXmlNode& set);
  void Save(const TXmlNode& set) const;

private:
  std::map<QString, Variant> fDefaults;
  TModifiedHandler fOnModified;
};

}  // namespace salvent
