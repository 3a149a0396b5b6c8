#pragma once

#include <memory>
#include <optional>

#include "settings/valuesets/ValueLists.h"

namespace salvent {

class TValueSets;

enum class TValueSetType {
  vstSecs,
  vstFirms,
  vstSettleCodes,
  vstTrdAccs,
  vstClientCodes,
  vstBrokerRefs,
  vstMatchRefs,
  vstCpTrdAccs,
  vstFoSecTypes,
  vstUseAsClient,
  vstMinisessions,
};
using enum TValueSetType;

/// The type named "Secs" or "vstSecs", in any letter case.
std::optional<TValueSetType> CheckValueSetType(const QString& name);

/// What a value set selects from.
struct TValueSetInfo {
  TValueSetType id;
  QString name = {};  ///< The caption.
  QString table = {};
  QStringList idFields = {};
  QStringList displayFields = {};  ///< Shown for a selected row; also the order of the rows offered.
  QStringList choiceFields = {};   ///< Shown in the list of rows to choose from.
  QString filter = {};             ///< An expression that the rows offered must satisfy.
  bool allowsDefaults = true;
};

/// A data set: the rows of one table that the user works with, and a default among them, for each board.
class TValueSet {
public:
  explicit TValueSet(TValueSetInfo info);
  virtual ~TValueSet() = default;
  Q_DISABLE_COPY_MOVE(TValueSet)

  const TValueSetInfo& Info() const { return fInfo; }
  /// The collection that holds the set; null before it is added to one.
  TValueSets* Owner() const { return fOwner; }
  TValueSetType Id() const { return fInfo.id; }
  /// The type's name without its prefix.
  QString IdAsText() const;
  /// Whether the table has a board column, so that each board offers its own rows.
  bool BoardDependent() const;
  bool HasDefaults() const { return fInfo.allowsDefaults && fInfo.idFields.size() == 1; }

  TValueListList& Values() { return fValues; }
  const TValueListList& Values() const { return fValues; }
  TValueDefaultList& Defaults() { return fDefaults; }
  const TValueDefaultList& Defaults() const { return fDefaults; }
  /// True also on a board without a list.
  bool Contains(const QString& board, const QString& id) const;
  /// Drops the board's default if it doesn't belong to the set.
  void CheckDefault(const QString& board);
  void Clear(bool keepDefaults = false);

  /// The ids that the engine layer found in the set on any board. It is not stored.
  const TValueList& WholeList() const { return fWholeList; }
  void AddToWholeList(const QString& id) { fWholeList.Include(id); }
  void ClearWholeList() { fWholeList.Clear(); }

  /// Whether the members changed. A change of the defaults marks only the collection.
  bool Modified() const { return fModified; }
  void MarkModified();

  virtual void Load(const TXmlNode& element);
  virtual void Save(const TXmlNode& element) const;
  virtual void CopyFrom(const TValueSet& source);

private:
  friend class TValueSets;

  /// An empty set of the same class and description.
  virtual std::unique_ptr<TValueSet> CreateAlike() const { return std::make_unique<TValueSet>(fInfo); }
  void MarkOwnerModified();

  TValueSetInfo fInfo;
  TValueSets* fOwner = nullptr;
  TValueListList fValues;
  TValueDefaultList fDefaults;
  TValueList fWholeList;
  bool fModified = false;
};

}  // namespace salvent
