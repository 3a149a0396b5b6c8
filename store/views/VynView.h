#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <QString>

#include "store/model/VynList.h"
#include "store/tables/VynRecord.h"
#include "store/views/VynOrder.h"
#include "store/views/VynViewLink.h"
#include "store/views/VynViewRecords.h"

namespace salvent {

class TVynSearchKey;
class TVynViewStorage;

/// An extra test of a record; `accept` comes with the answer of the filters.
using TVynAcceptRecordEvent = std::function<void(TVynView* sender, TVynRecord* row, bool& accept)>;
/// A three-way comparison of records.
using TVynComparer = std::function<int(const TVynRecord* row1, const TVynRecord* row2)>;

enum class TVynViewOption : std::uint8_t { voUnique, voPrimary };
using enum TVynViewOption;
using TVynViewOptions = FlagSet<TVynViewOption, std::uint8_t>;

/// What a rebuild keeps: the set of records (it only sorts them), or the order (it collects them again).
enum class TVynViewLock : std::uint8_t { vlFilters, vlOrderBy };
using enum TVynViewLock;
using TVynViewLocks = FlagSet<TVynViewLock, std::uint8_t>;

enum class TVynViewReason { vrCustom, vrSelect, vrUnique };
using enum TVynViewReason;

/// What the rebuilds of a view have cost.
struct TVynViewStats {
  TDateTime CreateTime = 0;
  TDateTime UpdateTime = 0;
  int UpdateCount = 0;
  std::chrono::nanoseconds LastFilter{}, LastSort{}, LastUpdate{}, TotalUpdate{};
};

/// The outcome of a search. When nothing is found the row is -1, or with loNearest the row where the key would stand.
struct TVynSearchResult {
  int Row = -1;
  bool Found = false;
};

/// The records of a table that pass some tests, kept in order at all times. Equal records go by row id, and nulls come
/// last in both directions. Each change of a record moves only that record and is told to the view's links.
class TVynView final : public TVynName {
public:
  /// An inactive view, to be added to the table's views. TVynTable::Select does it all.
  TVynView(TVynTable& table, const QString& name, TVynViewReason reason = vrCustom, TVynViewOptions options = {});
  ~TVynView() override;

  TVynTable* Table() const { return &fTable; }
  const TVynViewRecords& Records() const;
  /// -1 for a record that isn't in the view.
  int IndexOf(const TVynRecord* record) const;

  bool Active() const { return fActive; }
  void SetActive(bool active);
  /// Whether the view holds its records now: it is active, and its table isn't being cleared or loaded in bulk.
  bool Actual() const { return fActual; }
  /// Builds or empties the view if that is due.
  void Update();
  /// Collects and sorts the records of an actual view again.
  void Refresh();
  /// Not empty only during a rebuild and its evStatusChange.
  TVynViewLocks Locking() const { return fLocking; }

  // The definition. That of a table's primary and default views can't be changed.

  /// In canonical form; empty for the order of the row ids.
  const QString& OrderBy() const { return fOrderBy; }
  void SetOrderBy(const QString& orderBy);
  const TVynOrderColumnList& Columns() const { return fColumns; }
  /// The column's place in the order, from 1, negative when it descends; 0 when it has none.
  int GetSortMode(const TVynColumn* column) const;
  /// An expression over the table's columns. A record for which it fails is left out.
  const QString& Filter() const { return fFilter; }
  void SetFilter(const QString& filter);
  const TVynAcceptRecordEvent& OnAccept() const { return fOnAccept; }
  void SetOnAccept(TVynAcceptRecordEvent handler);
  /// A comparison that goes before the order columns.
  const TVynComparer& OnCompare() const { return fOnCompare; }
  void SetOnCompare(TVynComparer comparer);
  TVynViewOptions Options() const { return fOptions; }
  bool Unique() const { return !fOptions.IsEmpty() && !fOrderBy.isEmpty(); }

  // Searches give the first equal row (the last with loLastRow), or -1. They are binary where the view's order allows.

  /// By the values of the first order columns; spare values are ignored.
  int Find(TVynValueSpan values, TVynLocateOptions options = {}) const;
  /// The record at Find(values), or null; a unique view may know it without a search.
  TVynRecord* RecordOf(TVynValueSpan values) const;
  /// By the values of the columns of another order text.
  int Find(TVynValueSpan values, const QString& orderBy, TVynLocateOptions options = {}) const;
  /// By the order columns of a record of this table, such as its locator.
  int FindRecord(const TVynRecord* key, TVynLocateOptions options = {}) const;
  /// The record at FindRecord(key), or null; a unique view may know it without a search.
  TVynRecord* RecordOf(const TVynRecord* key) const;
  /// Starts loading what RecordOf(key) reads first, so that a search for a key known ahead, such as that of the next
  /// row of a load, waits less for the memory of a large view.
  void PrefetchRecordOf(const TVynRecord* key) const;
  /// By the values of some columns of any record, which stand for the first order columns.
  int FindRow(const TVynRecord* source, const std::vector<const TVynColumn*>& columns,
              TVynLocateOptions options = {}) const;
  /// The search behind the others, which can also tell the nearest row.
  TVynSearchResult Locate(const TVynSearchKey& key, TVynLocateOptions options = {}) const;

  /// The order of two records in this view; the row ids decide last when coUseRowID is given.
  int Compare(const TVynRecord* a, const TVynRecord* b, TVynCompareOptions options = coUseRowID) const;
  /// How the view's order serves an order text that is a beginning of its own. It must have the options wanted and
  /// none of those excluded, where voUnique and voPrimary count as one.
  TVynIndexMatch Suites(const QString& orderBy, TVynViewOptions wanted = {}, TVynViewOptions excluded = {}) const;

  /// A number for the view's user.
  std::int64_t Info() const { return fInfo; }
  void SetInfo(std::int64_t info) { fInfo = info; }
  TVynViewReason Reason() const { return fReason; }
  const TVynViewStats& Stats() const { return fStats; }

private:
  friend class TVynViewList;
  friend TVynViewLink;

  struct TDelivery {
    TVynViewLink* Link;
    TVynEvent Event;
  };
  /// A run of FireEvents, which learns whether a link has destroyed the view. Runs nest when links change the table.
  struct TFiring {
    bool Alive = true;
    TFiring* Outer = nullptr;
  };

  bool Ready() const;
  void CheckChangeable() const;
  void Rebuild(TVynViewLocks locks);
  void Prepare();
  void Dismiss();
  void CompileFilter();
  void ParseOrder();
  bool Fill();
  void CheckDuplicates() const;
  bool Accept(TVynRecord* record);
  /// Whether Accept may refuse a record: the view has a filter or a handler, or the table has filters that it applies.
  bool TestsRecords() const;

  /// Starts loading what handling a change of the record will read first.
  void Prefetch(const TVynRecord* record) const;
  void HandleData(const TNotification& notification);
  /// Whether HandleData of an update of the record would neither move it nor tell anyone of it.
  bool PassesOver(const TVynRecord* record) const { return fLinks.empty() && KeepsUnheard(record); }
  /// PassesOver of a view without links.
  bool KeepsUnheard(const TVynRecord* record) const;
  void HandleMeta(const TNotification& notification);
  void HandleColumnsChange(const TNotification& notification);
  void Place(TVynRecord* record);
  bool KeepsItsFilterAnswer(const TVynRecord* record) const;
  bool KeepsItsRow(const TVynRecord* record) const;
  void Remove(TVynRecord* record);

  TVynSearchResult Scan(const TVynSearchKey& key, TVynLocateOptions options) const;
  bool CanBisect(const TVynSearchKey& key, TVynLocateOptions options) const;
  int RowOf(const TVynSearchKey& key, TVynLocateOptions options) const;

  void RemoveLink(TVynViewLink* link);
  void RaiseEvent(TVynEventReason reason, int oldRow = 0, int newRow = 0, TVynRecord* origin = nullptr);
  /// Adds the rows that the event may have changed to those changed since the table was frozen.
  void WidenFrozenChanges(const TVynEvent& event);
  void FireEvents() {
    if (fDelivered != fDeliveries.size()) DeliverEvents();
  }
  void DeliverEvents();

  TVynTable& fTable;
  bool fActive = false;
  bool fActual = false;
  bool fRebuilds = false;
  TVynViewLocks fLocking;
  TVynViewOptions fOptions;
  TVynViewReason fReason;
  QString fOrderBy;
  TVynOrderColumnList fColumns;
  QString fFilter;
  std::shared_ptr<IExpressionEvaluator> fEvaluator;
  /// The columns that the filter reads; they alone decide its answer if it reads nothing else.
  std::vector<const TVynColumn*> fFilterColumns;
  bool fFilterReadsColumns = false;
  TVynAcceptRecordEvent fOnAccept;
  TVynComparer fOnCompare;
  std::unique_ptr<TVynViewStorage> fStorage;

  std::vector<TVynViewLink*> fLinks;
  /// The events to deliver from fDelivered on; those before it are delivered. The list is emptied whenever it has all
  /// been delivered, so that its memory serves every change.
  std::vector<TDelivery> fDeliveries;
  std::size_t fDelivered = 0;
  TFiring* fFiring = nullptr;
  int fChangeCount = 0;  ///< Events raised since the table left its regular status.
  /// The rows that those events may have changed, as of the view's present order: every row from an insertion or a
  /// deletion on, as the rows after it have moved. Empty while first > last.
  int fFrozenFirst = std::numeric_limits<int>::max();
  int fFrozenLast = -1;
  std::int64_t fInfo = 0;
  TVynViewStats fStats;
};

}  // namespace salvent
