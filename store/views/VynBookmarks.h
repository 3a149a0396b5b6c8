#pragma once

#include <functional>
#include <vector>

#include <QHash>

#include "platform/Variant.h"
#include "store/model/VynItem.h"
#include "store/views/KelmaBookmarks.h"

namespace salvent {

/// What tells a row of a view from its other rows, where the view's records may come to show what other rows showed.
using TVynRowKey = std::vector<Variant>;
using TVynRowKeyEvent = std::function<TVynRowKey(int row)>;

/// The marked records of a grid's view, in the order of marking. A mark follows its record, and goes when that does,
/// except where a load of the table replaces the record: the mark then goes to the record that comes with the same
/// primary key. Where the rows tell their keys, a mark keeps to the key of the row that it was put on, as a load writes
/// what the rows show into other records.
class TVynGridBookmarks final : public IKelmaBookmarks, private IVynSexton {
public:
  /// The link, and the function of the row keys where one is given, must outlive the bookmarks. While that function
  /// is unset, or gives an empty key, a mark keeps to its record.
  explicit TVynGridBookmarks(const TVynViewLink& link, const TVynRowKeyEvent* rowKey = nullptr)
      : fLink(link), fRowKey(rowKey) {}
  ~TVynGridBookmarks() override;
  Q_DISABLE_COPY_MOVE(TVynGridBookmarks)

  TVynView* View() const;
  int Count() const override { return static_cast<int>(fPositions.size()); }
  /// Throws EListError outside the marks.
  TVynRecord* GetItem(int index) const;

  bool Contains(int row) const override { return Contains(RecordAt(row)); }
  void Append(int row) override;
  void Remove(int row) override { Remove(RecordAt(row)); }

  bool Contains(const TVynRecord* record) const { return fPositions.contains(record); }
  /// A record of another table takes the place of all the marks so far.
  void Append(TVynRecord* record);
  void Remove(const TVynRecord* record);
  /// The record has left the view while its table is loading. Its mark waits for the end of the load, when the record,
  /// or the one that has replaced it, may be back.
  void Leave(const TVynRecord* record);
  /// Once a load is over: the marks whose records it replaced, or wrote other rows into, go to the rows of their keys,
  /// and the marks of rows that are no longer shown go. True when a mark has moved or gone.
  bool Settle();

  void Clear() override;
  void Update() override;
  void Reserve(int count) override;

private:
  struct TMark {
    TVynRecord* Record = nullptr;
    /// Where the rows tell their keys, that of the row marked; otherwise, while the mark waits for the end of a load,
    /// the primary key of the record that the load has replaced.
    TVynRowKey Key;
  };

  void SubjectDestroyed(TVynItem* subject) override;
  TVynRecord* RecordAt(int row) const;
  bool Keyed() const { return fRowKey && *fRowKey; }
  void Mark(TVynRecord* record, TVynRowKey key);
  /// Gives the marks the records that show their keys now, leaving out those already marked.
  void FindKeys(const TVynView& view, const std::vector<int>& seeking);
  void CloseGaps() const;

  const TVynViewLink& fLink;
  const TVynRowKeyEvent* fRowKey;
  TVynTable* fTable = nullptr;
  mutable std::vector<TMark> fList;  ///< A removed mark leaves a gap, so that removing many takes linear time.
  mutable QHash<const TVynRecord*, int> fPositions;
  /// The marks whose records have left the view, or have been replaced, in a load that isn't over.
  mutable std::vector<int> fWaiting;
};

}  // namespace salvent
