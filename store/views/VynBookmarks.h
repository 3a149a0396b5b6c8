#pragma once

#include <vector>

#include <QHash>

#include "store/model/VynItem.h"
#include "store/views/KelmaBookmarks.h"

namespace salvent {

/// The marked records of a grid's view, in the order of marking. A mark follows its record, and goes when that does.
class TVynGridBookmarks final : public IKelmaBookmarks, private IVynSexton {
public:
  /// The link must outlive the bookmarks.
  explicit TVynGridBookmarks(const TVynViewLink& link) : fLink(link) {}
  ~TVynGridBookmarks() override;
  Q_DISABLE_COPY_MOVE(TVynGridBookmarks)

  TVynView* View() const;
  int Count() const override { return static_cast<int>(fPositions.size()); }
  /// Throws EListError outside the marks.
  TVynRecord* GetItem(int index) const;

  bool Contains(int row) const override { return Contains(RecordAt(row)); }
  void Append(int row) override { Append(RecordAt(row)); }
  void Remove(int row) override { Remove(RecordAt(row)); }

  bool Contains(const TVynRecord* record) const { return fPositions.contains(record); }
  /// A record of another table takes the place of all the marks so far.
  void Append(TVynRecord* record);
  void Remove(const TVynRecord* record);

  void Clear() override;
  void Update() override;
  void Reserve(int count) override;

private:
  void SubjectDestroyed(TVynItem* subject) override;
  TVynRecord* RecordAt(int row) const;
  void CloseGaps() const;

  const TVynViewLink& fLink;
  TVynTable* fTable = nullptr;
  mutable std::vector<TVynRecord*> fList;  ///< A removed mark leaves a null, so that removing many takes linear time.
  mutable QHash<const TVynRecord*, int> fPositions;
};

}  // namespace salvent
