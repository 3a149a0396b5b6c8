#include <algorithm>

#include "store/tables/VynTable.h"

namespace salvent {

QString TVynTable::PrimaryKey() const {
  return fPrimaryView ? fPrimaryView->OrderBy() : QString();
}

void TVynTable::SetPrimaryKey(const QString& orderBy) {
  if (orderBy == PrimaryKey()) return;
  if (orderBy.isEmpty()) return DropPrimaryKey();

  if (fPrimaryView) {
    fPrimaryView->SetOrderBy(orderBy);
    if (fDefaultView) fDefaultView->SetOrderBy(PrimaryKey());
  } else {
    TVynViewPtr primary(fViews.MakeIndex(orderBy, {voUnique, voPrimary}));
    fPrimaryView = primary.get();
    primary->SetActive(true);
    primary.release();
    delete std::exchange(fDefaultView, HasFilters() ? nullptr : fPrimaryView).get();
  }
  for (const TVynOrderColumn& item : fPrimaryView->Columns()) {
    if (item.Column->IsLookupKey()) item.Column->TargetField()->SetVirtualKey(false);
  }
}

void TVynTable::DropPrimaryKey() {
  delete fPrimaryView.get();
  if (fDefaultView) fDefaultView->SetOrderBy({});
}

TVynView* TVynTable::GetDefaultView(bool create) {
  if (!fDefaultView && !HasFilters()) fDefaultView = fViews.FindIndex(PrimaryKey());
  if (!fDefaultView && create) {
    auto view = std::make_unique<TVynView>(*this, fViews.GenerateName("DV_" + Name()));
    view->SetOrderBy(PrimaryKey());
    view->SetActive(true);
    fDefaultView = fViews.Add(std::move(view));
  }
  if (fDefaultView) fDefaultView->Update();
  return fDefaultView;
}

TVynViewPtr TVynTable::Select(const QString& orderBy, const QString& filter, TVynAcceptRecordEvent accept,
                              bool natural) {
  return SelectEx(orderBy, {}, filter, std::move(accept), natural);
}

TVynViewPtr TVynTable::SelectEx(const QString& orderBy, TVynComparer compare, const QString& filter,
                                TVynAcceptRecordEvent accept, bool natural) {
  auto view = std::make_unique<TVynView>(*this, fViews.GenerateName("VW_" + Name()), vrSelect);
  view->SetFilter(filter);
  view->SetOrderBy(orderBy.isEmpty() && !natural ? PrimaryKey() : orderBy);
  view->SetOnAccept(std::move(accept));
  view->SetOnCompare(std::move(compare));
  view->SetActive(true);
  return TVynViewPtr(fViews.Add(std::move(view)));
}

void TVynTable::RebuildViews(bool complete) {
  if (complete && fPrimaryView) fPrimaryView->Refresh();
  // The others may be filled from the default view.
  if (fDefaultView && fDefaultView != fPrimaryView) fDefaultView->Refresh();
  for (TVynView* view : fViews) {
    if (view != fPrimaryView && view != fDefaultView) view->Refresh();
  }
}

void TVynTable::AppendFilter(IVynAccept* filter) {
  if (!fFilters.Append(filter)) return;
  if (fDefaultView == fPrimaryView) fDefaultView = nullptr;
  RebuildViews(false);
}

void TVynTable::RemoveFilter(IVynAccept* filter) {
  if (!fFilters.Remove(filter)) return;
  if (!HasFilters() && fDefaultView != fPrimaryView) delete std::exchange(fDefaultView, fPrimaryView).get();
  RebuildViews(false);
}

bool TVynTable::ApplyFilters(TVynView* view, TVynRecord* row) const {
  return !HasFilters() ||
         std::all_of(fFilters.begin(), fFilters.end(), [&](IVynAccept* filter) { return filter->Accept(view, row); });
}

}  // namespace salvent
