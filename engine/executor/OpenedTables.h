#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <QHash>

#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaFwd.h"
#include "platform/Variant.h"

namespace salvent {

enum class TTableOpenStatus {
  tosNew,
  tosOpening,
  tosOpened,
  tosClosed,   ///< It only waits for its close job.
  tosOffline,  ///< Its handle comes from a restored snapshot, and its rows are still in the cache.
};
using enum TTableOpenStatus;

/// A tick count from which every interval has elapsed.
inline constexpr std::int64_t LongAgo = std::numeric_limits<std::int32_t>::min();

class TTableList;

/// One opening of an engine table, with one set of parameters.
class TOpenedTable {
public:
  static constexpr int NotOpenedYet = -2;
  static constexpr int NoHandle = -1;

  TOpenedTable(TTableList& owner, TKelmaMessage& table, QString params, QString kavrParams);
  Q_DISABLE_COPY_MOVE(TOpenedTable)

  TTableOpenStatus Status() const { return fStatus; }
  void SetStatus(TTableOpenStatus status);
  /// In milliseconds; with 0 it is in every refresh.
  int RefreshInterval() const { return fRefreshInterval; }
  void SetRefreshInterval(int interval);

  /// Whether it is a table that is wanted whole, and more of it is to come.
  bool CompleteLoadingInProgress() const;
  /// Whether it belongs in the system's refresh at this tick count: one limited to what `emergent` affects, if given.
  bool IsActive(std::int64_t now, const TKelmaMessage* emergent, int systemIndex) const;
  /// The number of views that show it.
  int ViewCount() const;
  /// The value that it was opened with: Null when that was blank, Empty when the table has no such parameter.
  Variant GetParamValue(const QString& name) const;

  const std::int32_t ID;  ///< Never used again; callers know it as the TTableHandle.
  TKelmaMessage& Message;
  const QString Params;      ///< The part of the parameter text that tells it from other openings.
  const QString KavrParams;  ///< The whole text.
  const int Priority;
  int Handle = NotOpenedYet;  ///< The library's.
  std::int64_t TimeStamp;     ///< The tick count of its last regular refresh.
  bool LoadAttempted = false;
  bool LoadingInProgress;

private:
  TTableList& fOwner;
  TTableOpenStatus fStatus = tosNew;
  int fRefreshInterval;
};

/// Owns the openings of an executor, the longest refresh interval first, then the highest priority, then the newest.
class TTableList {
public:
  int Count() const { return static_cast<int>(fList.size()); }
  auto begin() const { return fList.begin(); }
  auto end() const { return fList.end(); }

  /// There must be no such opening yet.
  TOpenedTable& Add(TKelmaMessage& table, const QString& params, const QString& kavrParams);
  /// These two give null for none. Only the second finds a closed opening.
  TOpenedTable* Find(const TKelmaMessage& table, const QString& params) const;
  TOpenedTable* FindByID(TTableHandle id) const { return fIDs.value(id); }
  /// Takes null too.
  void RemoveThenFree(TOpenedTable* opening);
  void Clear();

  /// The table's openings that are tosOffline.
  std::vector<TOpenedTable*> OfflineOpenings(const TKelmaMessage& table) const;
  /// Frees those, as their cached rows can't be used; but `keep` starts over as a new one.
  void DropOfflineOpenings(const TKelmaMessage& table, const TOpenedTable* keep = nullptr);

private:
  friend TOpenedTable;
  using TKey = std::pair<const TKelmaMessage*, QString>;

  void Insert(std::unique_ptr<TOpenedTable> opening);
  std::unique_ptr<TOpenedTable> Extract(const TOpenedTable& opening);
  void Closed(const TOpenedTable& opening);

  std::vector<std::unique_ptr<TOpenedTable>> fList;
  QHash<TKey, TOpenedTable*> fHash;
  QHash<TTableHandle, TOpenedTable*> fIDs;
};

}  // namespace salvent
