#include <algorithm>

#include "store/model/FirstError.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "store/views/VynViewStorage.h"

namespace salvent {

bool TVynView::TestsRecords() const {
  return fEvaluator || fOnAccept || (fTable.HasFilters() && this != fTable.fPrimaryView);
}

void TVynView::HandleData(const TNotification& notification) {
  if (!fActual) return;
  auto* record = static_cast<TVynRecord*>(notification.Target ? notification.Target : notification.Sender);
  if (notification.Action == acConfirmDelete) return Remove(record);
  if (fRebuilds) return;

  if (notification.Action == acStatusChanged) {
    if (const int row = fStorage->Find(record); row >= 0) RaiseEvent(evRecordSignal, row, row, record);
  } else if (KeepsItsFilterAnswer(record)) {
    if (fStorage->Contains(record)) Place(record);
  } else if (!TestsRecords() || Accept(record)) {
    Place(record);
  } else {
    Remove(record);
  }
}

// Built into KeepsUnheard, which runs for the key view at each change of a record.
[[gnu::always_inline]] inline bool TVynView::KeepsItsRow(const TVynRecord* record) const {
  return !fOnCompare && record->RowState() == rsRegular &&
         std::ranges::none_of(fColumns, [=](const TVynOrderColumn& item) { return record->IsChanged(item.Column); });
}

/// Such a view leaves the record in its row, and the event that it would raise for it reaches no link and counts no
/// change of a frozen table.
bool TVynView::KeepsUnheard(const TVynRecord* record) const {
  return fChangeCount == 0 && fFrozenLast < 0 && fFrozenFirst == std::numeric_limits<int>::max() && fActual &&
         !fRebuilds && fTable.Status() == vtsRegular && (!TestsRecords() || KeepsItsFilterAnswer(record)) &&
         fStorage->Contains(record) && KeepsItsRow(record);
}

void TVynView::Place(TVynRecord* record) {
  if (!fStorage->Contains(record)) {
    const int row = fStorage->Place(record);
    RaiseEvent(evRecordInsert, -1, row, record);
  } else if (KeepsItsRow(record)) {
    const int row = fLinks.empty() ? -1 : fStorage->Find(record);
    RaiseEvent(evRecordUpdate, row, row, record);
  } else {
    const auto [oldRow, newRow] = fStorage->Relocate(record);
    RaiseEvent(evRecordUpdate, oldRow, newRow, record);
  }
}

/// A record that the filter has tested gets the same answer while the plain columns that it reads keep their values.
bool TVynView::KeepsItsFilterAnswer(const TVynRecord* record) const {
  const auto changed = [=](const TVynColumn* column) { return !column->IsPlain() || record->IsChanged(column); };
  return fFilterReadsColumns && !fOnAccept && !fTable.HasFilters() && record->RowState() == rsRegular &&
         std::ranges::none_of(fFilterColumns, changed);
}

void TVynView::Remove(TVynRecord* record) {
  const int row = fStorage->Find(record);
  if (row < 0) return;
  fStorage->Delete(row);
  if (!fRebuilds) RaiseEvent(evRecordDelete, row, -1, record);
}

void TVynView::HandleMeta(const TNotification& notification) {
  const TVynItem* sender = notification.Sender;
  if (notification.Action == acStatusChanged) {
    if (sender == this) {
      RaiseEvent(evStatusChange, 0, fChangeCount);
    } else if (sender == &fTable && fChangeCount > 0) {
      // The table thaws: the links that heard nothing meanwhile learn which rows the changes may have touched.
      const int first = std::exchange(fFrozenFirst, std::numeric_limits<int>::max());
      const int last = std::exchange(fFrozenLast, -1);
      const auto raised = std::ssize(fDeliveries);
      RaiseEvent(evStatusChange, 0, fChangeCount);
      for (auto delivery = fDeliveries.begin() + raised; delivery != fDeliveries.end(); ++delivery) {
        delivery->Event.FirstChanged = first;
        delivery->Event.LastChanged = last;
      }
    }
  } else if (sender == &fTable.Columns() || sender->Owner() == &fTable.Columns()) {
    HandleColumnsChange(notification);
  }
}

void TVynView::HandleColumnsChange(const TNotification& notification) {
  const TVynAction action = notification.Action;
  if (action == acConfirmInsert || action == acConfirmDelete) RaiseEvent(evFieldsChange);

  bool usable = action != acConfirmDelete || fColumns.IndexOf(notification.Target) < 0;
  if (!usable) fColumns = {};
  // The filter reads columns by their positions.
  if (fEvaluator && (action == acConfirmDelete || (action == acConfirmUpdate && notification.Index != 0))) {
    try {
      CompileFilter();
    } catch (const Exception&) {
      usable = false;
    }
  }
  if (usable || !std::exchange(fActive, false) || !fActual) return;
  Dismiss();
  RaiseEvent(evStatusChange, 0, fChangeCount);
}

void TVynView::RemoveLink(TVynViewLink* link) {
  std::erase(fLinks, link);
  fDeliveries.erase(fDeliveries.begin(), fDeliveries.begin() + static_cast<std::ptrdiff_t>(fDelivered));
  fDelivered = 0;
  std::erase_if(fDeliveries, [=](const TDelivery& delivery) { return delivery.Link == link; });
}

void TVynView::RaiseEvent(TVynEventReason reason, int oldRow, int newRow, TVynRecord* origin) {
  const TVynCallTime moment = fTable.Status() == vtsRegular ? ctNormal : ctAlways;
  fChangeCount = moment == ctNormal ? 0 : fChangeCount + 1;
  const TVynEvent event{reason, oldRow, newRow, origin, moment};
  if (moment == ctNormal) {
    fFrozenFirst = std::numeric_limits<int>::max();
    fFrozenLast = -1;
  } else {
    WidenFrozenChanges(event);
  }
  for (TVynViewLink* link : fLinks) {
    if (moment == ctNormal || link->Call() == ctAlways) fDeliveries.push_back({link, event});
  }
}

void TVynView::WidenFrozenChanges(const TVynEvent& event) {
  constexpr int End = std::numeric_limits<int>::max();
  const auto [first, last] = [&]() -> std::pair<int, int> {
    switch (event.Reason) {
      case evRecordInsert: return {event.NewRow, End};
      case evRecordDelete: return {event.OldRow, End};
      case evRecordUpdate:
      case evRecordSignal: return std::minmax(event.OldRow, event.NewRow);
      default: return {0, End};
    }
  }();
  // A row that the view can't tell stands for all of them.
  fFrozenFirst = std::min(fFrozenFirst, first < 0 ? 0 : first);
  fFrozenLast = std::max(fFrozenLast, first < 0 ? End : last);
}

/// When a link changes the table, the nested call first makes the deliveries that this one has yet to make.
/// The view is watched by a TFiring of its own rather than by a TVynPointer, whose shared count takes atomic operations
/// at every change of a record.
void TVynView::DeliverEvents() {
  TFiring firing{.Outer = fFiring};
  fFiring = &firing;
  TFirstError error;
  while (firing.Alive && fDelivered < fDeliveries.size()) {
    const TDelivery delivery = fDeliveries[fDelivered++];
    if (fDelivered == fDeliveries.size()) {
      fDeliveries.clear();
      fDelivered = 0;
    }
    error.Run([&] { delivery.Link->HandleEvent(delivery.Event); });
  }
  if (firing.Alive) fFiring = firing.Outer;
  error.Rethrow();
}

}  // namespace salvent
