#pragma once

#include <cstdint>
#include <memory>

#include <QString>

#include "store/model/VynList.h"
#include "store/tables/VynBuffers.h"
#include "store/tables/VynColumnList.h"
#include "store/tables/VynRecordList.h"
#include "store/views/VynViewList.h"

namespace salvent {

class IVynStorageFactory;
class TVynStringManager;

enum class TVynTableOption : std::uint8_t {
  vtoSkipPKCheck,
  vtoOnceLoaded,  ///< For the table's owner.
  vtoStaticData,  ///< Rows never move, so lookups made into the table from now on keep a 16-bit position.
  vtoStripNulls,  ///< Records are stored without their trailing null columns.
};
using enum TVynTableOption;
using TVynTableOptions = FlagSet<TVynTableOption, std::uint8_t>;

enum class TVynTableStatus : std::uint8_t {
  vtsRegular,
  vtsDestroy,  ///< Being cleared: views are off and nothing is checked.
  vtsMassive,  ///< A bulk load: views are off, writes aren't checked and inserts calculate nothing.
  vtsUploads,  ///< Views follow every change, but tell only their ctAlways links until the end.
};
using enum TVynTableStatus;

/// A record filter that every view of a table applies, except its primary view.
class IVynAccept {
public:
  virtual bool Accept(TVynView* view, TVynRecord* row) = 0;

protected:
  ~IVynAccept() = default;
};

/// Keeps the buffers of some of a table's records in a file. It is told of every record's life.
class IVynSwapper {
public:
  virtual ~IVynSwapper() = default;
  /// The buffer of a swapped record. The two loaded last stay valid.
  virtual std::byte* Load(const TVynRecord& record) = 0;
  /// Must leave the record swapped in.
  virtual void BeforeUpdate(TVynRecord& record) = 0;
  virtual void CancelUpdate(TVynRecord& record) = 0;
  virtual void CommitUpdate(TVynRecord& record) = 0;
  virtual void CommitAppend() = 0;
  virtual void CommitRemove(TVynRecord& record) = 0;
  /// Called when the table has no records left.
  virtual void Clear() = 0;
};

/// Typed columns, the records that follow them, the views that order them and the listeners that watch them.
/// Listeners may detach, free views, and change or delete records while they are being called.
class TVynTable final : public TVynName {
public:
  explicit TVynTable(const QString& name);
  ~TVynTable() override;

  /// Null for a table that stands alone.
  TVynStore* Store() const;
  /// The name, unless a caption is set.
  const QString& Caption() const { return fCaption.isEmpty() ? Name() : fCaption; }
  void SetCaption(const QString& caption) { fCaption = caption; }
  /// "store.table"
  QString FullName() const;
  TVynTableOptions Options() const { return fOptions; }
  void SetOptions(TVynTableOptions options) { fOptions = options; }
  /// A number for the owner's use.
  int Tag() const { return fTag; }
  void SetTag(int tag) { fTag = tag; }
  /// Set by every change of a record.
  bool Modified() const { return fModified; }
  void SetModified(bool modified) { fModified = modified; }
  /// 0 is no limit.
  int MaxRecords() const { return fRecords.MaximumCapacity(); }
  void SetMaxRecords(int count) { fRecords.SetMaximumCapacity(count); }

  TVynColumnList& Columns() { return fColumns; }
  const TVynColumnList& Columns() const { return fColumns; }
  TVynTableRecordList& Records() { return fRecords; }
  const TVynTableRecordList& Records() const { return fRecords; }
  TVynViewList& Views() { return fViews; }
  const TVynViewList& Views() const { return fViews; }

  /// A detached record, to be filled and passed to `Records().Add`. The table can't change its layout while it lives.
  std::unique_ptr<TVynRecord> NewRow(bool defaults = true);
  std::unique_ptr<TVynRecord> NewRow(TVynValueSpan values, bool defaults);
  /// Appends a record with the defaults and, in its first columns, the values that aren't Empty.
  TVynRecord* Insert(TVynValueSpan values) { return fRecords.Add(values); }
  /// Updates the record whose primary key is the first of the values, or inserts one.
  TVynRecord* Upsert(TVynValueSpan values);
  /// Deletes the record with this primary key; false when there is none.
  bool Delete(TVynValueSpan key);
  /// A detached record in which to put the values of a search.
  TVynRecord* Locator();

  /// Removes every record.
  void Clear();
  /// Removes the views, the records and the columns.
  void Reset();
  /// Has the delayed columns calculated again.
  void Dirty();
  /// Throws CannotRestructure unless the table is without records, detached ones included.
  void CheckRestructure();

  TVynTableStatus Status() const { return fStatus; }
  /// These calls nest; the outermost decides the status. TVynLoadScope pairs them.
  void EnterLoad(TVynTableStatus status);
  void LeaveLoad();
  void FreezeControls() { EnterLoad(vtsUploads); }
  void UnlockControls() { LeaveLoad(); }

  /// The order text of the primary view; empty without one.
  QString PrimaryKey() const;
  void SetPrimaryKey(const QString& orderBy);
  TVynView* PrimaryView() const { return fPrimaryView; }
  /// The table's own view of its filtered records in key order. Null when there is none yet and `create` is off.
  TVynView* GetDefaultView(bool create = true);
  /// A new live view of the records that pass the filter expression and the handler. Without an order they go by the
  /// primary key, or by row id when `natural` is set.
  [[nodiscard]] TVynViewPtr Select(const QString& orderBy = {}, const QString& filter = {},
                                   TVynAcceptRecordEvent accept = {}, bool natural = false);
  /// Select with a comparison that goes before the order columns.
  [[nodiscard]] TVynViewPtr SelectEx(const QString& orderBy, TVynComparer compare, const QString& filter = {},
                                     TVynAcceptRecordEvent accept = {}, bool natural = false);
  /// Refreshes every view; the primary view only when `complete` is set.
  void RebuildViews(bool complete);
  IVynStorageFactory& StorageFactory() const { return *fStorageFactory; }
  void SetStorageFactory(std::shared_ptr<IVynStorageFactory> factory) { fStorageFactory = std::move(factory); }

  void AppendFilter(IVynAccept* filter);
  void RemoveFilter(IVynAccept* filter);
  bool HasFilters() const { return !fFilters.IsEmpty(); }
  bool ApplyFilters(TVynView* view, TVynRecord* row) const;

  // Listeners aren't owned, and are called from the last appended to the first.
  // clang-format off
  void AppendObserver(IVynObserver* observer) { fObservers.Append(observer); }
  void RemoveObserver(IVynObserver* observer) { fObservers.Remove(observer); }
  /// A sexton is told when the table is destroyed.
  void AppendSexton(IVynSexton* sexton) { fSextons.Append(sexton); }
  void RemoveSexton(IVynSexton* sexton) { fSextons.Remove(sexton); }
  /// A deacon is told when one of its records is.
  void AppendDeacon(IVynSexton* deacon) { fDeacons.Append(deacon); }
  void RemoveDeacon(IVynSexton* deacon) { fDeacons.Remove(deacon); }
  // clang-format on

  /// The store's string manager, or else the table's own.
  TVynStringManager& Strings();
  TVynBufferPool& Buffers() { return fBuffers; }
  /// Null unless one is installed.
  IVynSwapper* Swapper() const { return fSwapper.get(); }
  void SetSwapper(std::unique_ptr<IVynSwapper> swapper) { fSwapper = std::move(swapper); }
  /// Deletes every record and starts the row ids again, in whatever load status the caller has entered.
  void DiscardRecords();

private:
  friend TVynRecord;
  friend TVynTableRecordList;
  friend TVynView;

  void Route(const TNotification& notification) override;
  void RouteData(const TNotification& notification);
  bool ViewsAreLive() const { return fStatus == vtsRegular || fStatus == vtsUploads; }
  void DropPrimaryKey();

  TVynTableOptions fOptions;
  TVynTableStatus fStatus = vtsRegular;
  bool fModified = false;
  int fLoadLocks = 0;
  int fVersion = 0;  ///< Delayed values that bear another stamp are stale.
  std::uint32_t fLastRowID = 0;
  int fTag = 0;
  /// The record of the latest edit, and the columns written to it since, a bit for each index modulo 64: while the
  /// record keeps that edit's old values, a plain column whose bit is clear holds the bytes it had before the edit.
  const TVynRecord* fEdited = nullptr;
  std::uint64_t fWritten = 0;
  QString fCaption;

  TVynColumnList fColumns{*this};
  TVynBufferPool fBuffers{*this};
  TVynTableRecordList fRecords{*this};
  TVynViewList fViews{*this};
  TVynList<TVynRecord> fOrphanRows;  ///< The living records that aren't in fRecords.
  std::unique_ptr<TVynRecord> fLocator;
  TVynPointer<TVynView> fPrimaryView;
  TVynPointer<TVynView> fDefaultView;
  std::unique_ptr<TVynStringManager> fStrings;
  std::unique_ptr<IVynSwapper> fSwapper;
  std::shared_ptr<IVynStorageFactory> fStorageFactory;

  TVynList<IVynAccept> fFilters;
  TVynList<IVynObserver> fObservers;
  TVynList<IVynSexton> fSextons;
  TVynList<IVynSexton> fDeacons;
};

/// Keeps a table in a load status for a scope; by default that freezes its controls. Leaving calls listeners and may
/// rebuild views: their errors are thrown, unless another is already on its way.
class TVynLoadScope {
public:
  explicit TVynLoadScope(TVynTable& table, TVynTableStatus status = vtsUploads);
  TVynLoadScope(const TVynLoadScope&) = delete;
  ~TVynLoadScope() noexcept(false);

private:
  TVynPointer<TVynTable> fTable;
  int fErrorsAtEntry;
};

}  // namespace salvent
