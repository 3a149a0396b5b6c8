#pragma once

#include <memory>

#include "store/model/VynList.h"
#include "store/views/VynView.h"

namespace salvent {

/// Owns the views of a table and hands them its changes: all are up to date before any link hears of one.
class TVynViewList final : public TVynNameList<TVynView> {
public:
  explicit TVynViewList(TVynTable& table);

  /// Throws NameNotFound when absent; `Find` gives null instead.
  TVynView* GetView(QAnyStringView name) const { return ItemByName(name); }
  /// Builds the view if it is active; one that fails to build is freed.
  TVynView* Add(std::unique_ptr<TVynView> view);
  /// The first actual, unfiltered view whose order begins with this one; null when there is none.
  TVynView* FindIndex(const QString& orderBy, TVynViewOptions wanted = {}, TVynViewOptions excluded = {}) const;
  /// Adds an inactive unique view.
  TVynView* MakeIndex(const QString& orderBy, TVynViewOptions options);

  /// An inactive list keeps all its views empty.
  bool Active() const { return fActive; }
  void SetActive(bool active);

private:
  friend TVynTable;

  void Handle(const TNotification& notification);
  /// Handle, for a change of a record.
  void HandleData(const TNotification& notification);

  TVynTable& fTable;
  bool fActive = true;
};

}  // namespace salvent
