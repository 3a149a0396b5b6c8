#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QAnyStringView>
#include <QString>

#include "foundation/collections/ExtendedCollection.h"
#include "platform/FlagSet.h"
#include "platform/Format.h"
#include "platform/Variant.h"

namespace salvent {

enum class TVynRelation {
  prEQ,
  prNE,
  prGT,
  prGE,
  prLT,
  prLE,
  prCS,  ///< contains
  prNS,  ///< doesn't contain
  prEN,  ///< is null
  prNN,  ///< is not null
  prEE,  ///< equal or null
  prBW,  ///< between Value and Addon, both included
};
using enum TVynRelation;

/// The relation as editors and messages show it: "<>", "contains".
QString RelationName(TVynRelation relation);

enum class TVynParamOption {
  poStorable,  ///< Written to and read from XML.
  poNoLookup,
  poFirmId,
  poCriteria,
  poStoreNull,  ///< A column reference that finds an empty value stores it instead of dropping the criterion.
  poPartial,
  poNoCompare,  ///< Left out of comparisons in mode cmComparable.
  poSkipNull,   ///< A column reference that finds an empty value gives way to the next entry of the value list.
  poAuxiliary,
};
using enum TVynParamOption;
using TVynParamOptions = FlagSet<TVynParamOption>;

enum class TVynParamsCompareMode { cmAll, cmVisible, cmComparable };
using enum TVynParamsCompareMode;

/// One entry of a criterion's value list.
struct TVynValue {
  Variant Value;
  bool Visible = true;
};
using TVynValues = std::vector<TVynValue>;

class TVynParams;

/// A named criterion or parameter: a relation to a value, to a range, or to a list of values.
/// Changes of its values, relation and Enabled are signalled to its list and then to OnChange.
class TVynParam {
public:
  explicit TVynParam(TVynParams* collection = nullptr) : fCollection(collection) {}
  TVynParam(const TVynParam&) = delete;
  TVynParam& operator=(const TVynParam&) = delete;

  /// Copies everything but Data and OnChange, with one signal.
  void Assign(const TVynParam& source);
  TVynParams* Collection() const { return fCollection; }

  const QString& Name() const { return fName; }
  void SetName(const QString& name);
  /// The caption: the name, unless another was set.
  const QString& Alias() const { return fAlias.isEmpty() ? fName : fAlias; }
  void SetAlias(const QString& alias);

  const Variant& Value() const { return fValue; }
  /// Replaces the value list too: an array becomes the list, and Value and Addon Empty. A date loses its milliseconds.
  void SetValue(Variant value);
  /// The upper bound of prBW.
  const Variant& Addon() const { return fAddon; }
  void SetAddon(const Variant& addon);
  /// The value list; when it has entries, it takes the place of Value.
  const TVynValues& Items() const { return fItems; }
  void SetItems(TVynValues items);
  void AddItem(Variant value, bool visible = true);
  /// Empties Value, Addon and the value list.
  void Clear();

  TVynRelation Relation() const { return fRelation; }
  void SetRelation(TVynRelation relation);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool enabled);
  bool Visible() const { return fVisible; }
  void SetVisible(bool visible) { fVisible = visible; }
  TVynParamOptions Options() const { return fOptions; }
  void SetOptions(TVynParamOptions options) { fOptions = options; }
  void SetOption(TVynParamOption option, bool included = true) { fOptions.Set(option, included); }

  /// Freezes nest; the changes made meanwhile are signalled as one.
  void Freeze() { ++fLockCount; }
  void Unlock();
  /// Runs the changes between Freeze and Unlock.
  template <class Changes>
  void Batch(Changes&& changes) {
    Freeze();
    RunAndFinish(std::forward<Changes>(changes), [this] { Unlock(); });
  }

  /// Whether it holds something to test with. A Null value does.
  bool Valid() const;
  bool Empty() const { return !Valid(); }
  /// Whether `value` satisfies the criterion, enabled or not.
  bool Match(const Variant& value) const;
  /// Compares name, relation and values.
  bool Equal(const TVynParam& other) const;
  bool Comparable(TVynParamsCompareMode mode) const;

  /// Whatever the owner attaches; never copied or stored.
  std::any Data;
  std::function<void(TVynParam&)> OnChange;

private:
  void Changed();
  void Store(Variant& field, const Variant& value);
  bool MatchList(const Variant& value) const;
  bool MatchAssigned(const Variant& value) const;

  TVynParams* fCollection;
  QString fName;
  QString fAlias;
  Variant fValue;
  Variant fAddon;
  TVynValues fItems;
  TVynRelation fRelation = prEQ;
  TVynParamOptions fOptions = poStorable;
  bool fEnabled = true;
  bool fVisible = true;
  bool fChangedWhileFrozen = false;
  int fLockCount = 0;
  /// Just after the last hit, so that ascending values find their entries at once.
  mutable std::size_t fSearchStartIndex = 0;
};

/// The parameters of a table load, a transaction or a report, or the criteria of a filter. Names ignore ASCII case.
/// A copy has the same criteria but none of the handlers.
class TVynParams : public TExtendedCollection<TVynParam> {
public:
  TVynParams() = default;
  /// `TVynParams{{"SECCODE", code}, {"QUANTITY", 1}}`
  TVynParams(std::initializer_list<std::pair<QString, Variant>> values);
  TVynParams(const TVynParams& source) : TExtendedCollection() { Assign(source); }
  TVynParams& operator=(const TVynParams& source);
  void Assign(const TVynParams& source);

  TVynParam& Add();
  /// Appends, even when the name is there already.
  TVynParam& Add(const QString& name, const Variant& value);
  /// Sets and enables the criterion of that name, adding it if need be.
  TVynParam& Put(const QString& name, const Variant& value);
  /// The criterion of that name, enabled; a new one holds Null.
  TVynParam& Need(const QString& name);
  using TExtendedCollection::Delete;
  /// Does nothing when the name is absent.
  void Delete(const QString& name);

  int IndexOf(QAnyStringView name) const;
  TVynParam* Find(QAnyStringView name);
  const TVynParam* Find(QAnyStringView name) const;
  /// Null when the name is absent, Empty for a criterion with a value list.
  Variant Get(QAnyStringView name) const;

  /// Whether at least one criterion is enabled.
  bool Enabled() const;
  int ComparableCount(TVynParamsCompareMode mode) const;
  int VisibleCount() const { return ComparableCount(cmVisible); }
  /// Whether the criteria that take part in the mode are equal, in whatever order.
  bool Equal(const TVynParams& other, TVynParamsCompareMode mode = cmAll) const;

protected:
  void Update(TVynParam* item) override;

private:
  friend class TVynParam;

  bool fUpdating = false;
};

/// The number of list entries, or 1 for a criterion without a list.
int GetParamValueCount(const TVynParam& param);
/// A list entry, or the single value whatever the index.
const Variant& GetParamValue(const TVynParam& param, int index);

/// Reads "A=1;B=2" as text values. Blanks separate entries too, except in double quotes.
TVynParams StrToVynParams(const QString& text);

template <class... Args>
TVynParams StrToVynParamsFmt(const QString& pattern, const Args&... arguments) {
  return StrToVynParams(Format(pattern, arguments...));
}

}  // namespace salvent
