#include "store/views/VynViewList.h"

#include "store/model/FirstError.h"
#include "store/tables/VynTable.h"
#include "store/views/VynViewStorage.h"

namespace salvent {

TVynViewList::TVynViewList(TVynTable& table) : TVynNameList(&table), fTable(table) {}

TVynView* TVynViewList::Add(std::unique_ptr<TVynView> view) {
  TVynViewPtr added(InsertItem(Count(), std::move(view)));
  added->Update();
  return added.release();
}

TVynView* TVynViewList::FindIndex(const QString& orderBy, TVynViewOptions wanted, TVynViewOptions excluded) const {
  for (TVynView* view : fItems) {
    const bool plain = view->Filter().isEmpty() && !view->OnAccept() && !view->OnCompare();
    if (view->Actual() && plain && view->Suites(orderBy, wanted, excluded) == imDirect) return view;
  }
  return nullptr;
}

TVynView* TVynViewList::MakeIndex(const QString& orderBy, TVynViewOptions options) {
  auto view = std::make_unique<TVynView>(fTable, GenerateName("UV_" + fTable.Name()), vrUnique, options);
  view->SetOrderBy(orderBy);
  return Add(std::move(view));
}

void TVynViewList::SetActive(bool active) {
  if (std::exchange(fActive, active) == active) return;
  TFirstError error;
  for (TVynView* view : *this) error.Run([=] { view->Update(); });
  error.Rethrow();
}

void TVynViewList::Handle(const TNotification& notification) {
  if (notification.Sender->Sphere() == spData) return HandleData(notification);
  TFirstError error;
  for (TVynView* view : *this) error.Run([&] { view->HandleMeta(notification); });
  for (TVynView* view : *this) error.Run([=] { view->FireEvents(); });
  error.Rethrow();
}

/// Beside its only caller, which asks it of each view in turn.
void TVynView::Prefetch(const TVynRecord* record) const {
  if (fActual) fStorage->Prefetch(record);
}

void TVynViewList::HandleData(const TNotification& notification) {
  // In a large table each view misses the processor's cache for the changed record: asked for all at once, the misses
  // are waited for together. Asking calls no listener, which might change the list, so it needs no enumerator.
  const auto* record = static_cast<const TVynRecord*>(notification.Target ? notification.Target : notification.Sender);
  for (const TVynView* view : fItems) view->Prefetch(record);
  // A view that no one listens to, such as the table's key view, has nothing to do for most updates.
  const bool update = notification.Action == acConfirmUpdate;
  TFirstError error;
  for (auto views = GetEnumerator(ledForward); views.MoveNext();) {
    TVynView* const view = views.Current();
    error.Run([&] {
      if (!update || !view->PassesOver(record)) view->HandleData(notification);
    });
  }
  for (auto views = GetEnumerator(ledForward); views.MoveNext();) {
    TVynView* const view = views.Current();
    error.Run([=] { view->FireEvents(); });
  }
  error.Rethrow();
}

}  // namespace salvent
