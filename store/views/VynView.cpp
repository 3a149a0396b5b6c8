#include "store/views/VynView.h"

#include <QScopeGuard>
#include <QScopedValueRollback>

#include "platform/Clock.h"
#include "store/tables/VynProvider.h"
#include "store/tables/VynTable.h"
#include "store/views/VynViewStorage.h"

// Defining and building a view. VynViewChanges.cpp keeps it up to date, and VynViewSearch.cpp searches it.
namespace salvent {

TVynView::TVynView(TVynTable& table, const QString& name, TVynViewReason reason, TVynViewOptions options)
    : TVynName(name),
      fTable(table),
      fOptions(options),
      fReason(reason),
      fStorage(table.StorageFactory().CreateStorage(table)),
      fStats{.CreateTime = Now()} {
  fStorage->SetOwner(*this);
}

TVynView::~TVynView() {
  for (TFiring* firing = fFiring; firing; firing = firing->Outer) firing->Alive = false;
  fDeliveries.clear();
  fDelivered = 0;
  fActive = fActual = false;
  fStorage->Clear();
  AnnounceDestruction();
  while (!fLinks.empty()) Guarded([this] { fLinks.back()->SetView(nullptr); });
}

const TVynViewRecords& TVynView::Records() const {
  return *fStorage;
}

void TVynView::SetActive(bool active) {
  if (std::exchange(fActive, active) != active) Update();
}

bool TVynView::Ready() const {
  return fActive && Owner() && fTable.Views().Active();
}

void TVynView::Update() {
  if (fActual == Ready()) return;
  fActual = !fActual;
  if (fActual) {
    auto onFailure = qScopeGuard([this] { Dismiss(); });
    Prepare();
    onFailure.dismiss();
  } else {
    Dismiss();
  }
  Notify(acStatusChanged);
}

void TVynView::Dismiss() {
  fActual = false;
  fEvaluator.reset();
  fFilterReadsColumns = false;
  fStorage->Clear();
}

void TVynView::Refresh() {
  if (fActual) Rebuild(vlOrderBy);
}

void TVynView::Rebuild(TVynViewLocks locks) {
  if (fRebuilds) return;
  // A view that failed to build has nothing to keep, but gets another chance with its new definition.
  const TVynViewLocks outerLocks = std::exchange(fLocking, fActual ? locks : TVynViewLocks());
  const auto unlock = qScopeGuard([=, alive = TVynPointer<TVynView>(this)] {
    if (alive) alive->fLocking = outerLocks;
  });
  fActual = false;
  Update();
}

void TVynView::CheckChangeable() const {
  if (this == fTable.fPrimaryView) VynError("PrimaryViewChange");
  if (this == fTable.fDefaultView) VynError("DefaultViewChange");
}

void TVynView::SetOrderBy(const QString& orderBy) {
  if (orderBy == fOrderBy) return;
  const QString canonical = NormalizeOrder(orderBy);
  if (this == fTable.fPrimaryView) {
    if (!fTable.Records().IsEmpty()) VynError("PrimaryViewChange");
  } else if (canonical != fTable.PrimaryKey()) {
    CheckChangeable();
  }
  fOrderBy = canonical;
  Rebuild(vlFilters);
}

void TVynView::SetFilter(const QString& filter) {
  if (filter == fFilter) return;
  if (!filter.isEmpty()) CheckChangeable();
  fFilter = filter;
  Rebuild(vlOrderBy);
}

void TVynView::SetOnAccept(TVynAcceptRecordEvent handler) {
  if (handler) CheckChangeable();
  fOnAccept = std::move(handler);
  Rebuild(vlOrderBy);
}

void TVynView::SetOnCompare(TVynComparer comparer) {
  if (comparer) CheckChangeable();
  fOnCompare = std::move(comparer);
  Rebuild(vlFilters);
}

int TVynView::GetSortMode(const TVynColumn* column) const {
  const int index = fColumns.IndexOf(column);
  return index >= 0 && fColumns[index].Descends ? -(index + 1) : index + 1;
}

void TVynView::Prepare() {
  const auto start = std::chrono::steady_clock::now();
  const QScopedValueRollback rebuilds(fRebuilds, true);
  CompileFilter();
  if (!fLocking.Has(vlOrderBy)) ParseOrder();

  const bool inOrder = Fill();
  const auto filled = std::chrono::steady_clock::now();
  if (!inOrder) {
    fStorage->Sort(fLocking.Has(vlFilters));
    if (Unique()) CheckDuplicates();
  }

  fStats.UpdateTime = Now();
  ++fStats.UpdateCount;
  fStats.LastFilter = filled - start;
  fStats.LastSort = std::chrono::steady_clock::now() - filled;
  fStats.LastUpdate = fStats.LastFilter + fStats.LastSort;
  fStats.TotalUpdate += fStats.LastUpdate;
}

void TVynView::CompileFilter() {
  fFilterColumns.clear();
  fFilterReadsColumns = false;
  fEvaluator = ParseColumnExpression(fFilter, fTable.Columns());
  if (!fEvaluator || !fEvaluator->ReadsVariablesOnly()) return;
  for (const TVynColumn* column : fTable.Columns()) {
    if (fEvaluator->Contains(column->Name())) fFilterColumns.push_back(column);
  }
  fFilterReadsColumns = true;
}

void TVynView::ParseOrder() {
  fColumns = TVynOrderColumnList(fTable, fOrderBy);
  if (!Unique()) return;
  if (fColumns.IsEmpty()) VynError("InvalidUniqueKey");
  for (const TVynOrderColumn& item : fColumns) {
    if (!item.Column->AutoIncrement()) item.Column->SetAllowNull(false);
  }
}

/// Collects the records, from the default view when its order helps. Returns whether they are in order.
bool TVynView::Fill() {
  const auto collect = [this](auto records) {
    fStorage->Clear();
    for (TVynRecord* record : records) {
      if (Accept(record)) fStorage->Append(record);
    }
  };

  // The primary view must have the records that the table's filters keep from the default view.
  const TVynView* source = this == fTable.fPrimaryView ? nullptr : fTable.fDefaultView.get();
  const bool usable = source && source->fActual && !source->fRebuilds;
  if (const TVynIndexMatch match = usable ? source->fColumns.Match(fColumns) : imNothing; match != imNothing) {
    collect(source->Records().GetEnumerator(match == imDirect ? ledForward : ledReverse));
    return fColumns.Count() == source->fColumns.Count() && !fOnCompare;
  }
  if (!fLocking.Has(vlFilters) || fColumns.IsEmpty()) collect(fTable.Records().GetEnumerator(ledForward));
  return fColumns.IsEmpty() && !fOnCompare;
}

void TVynView::CheckDuplicates() const {
  const TVynRowComparer comparer(*this, {});
  for (int row = 1; row < fStorage->Count(); ++row) {
    if (comparer(Records()[row - 1], Records()[row]) == 0) VynError("DuplicateRecords", Name());
  }
}

bool TVynView::Accept(TVynRecord* record) {
  bool accepted = !fTable.HasFilters() || this == fTable.fPrimaryView || fTable.ApplyFilters(this, record);
  if (accepted && fEvaluator) {
    try {
      accepted = fEvaluator->ValueAt(record).ToBool();
    } catch (const Exception&) {
      accepted = false;
    }
  }
  if (fOnAccept) fOnAccept(this, record, accepted);
  return accepted;
}

int TVynView::Compare(const TVynRecord* a, const TVynRecord* b, TVynCompareOptions options) const {
  return TVynRowComparer(*this, options)(a, b);
}

TVynIndexMatch TVynView::Suites(const QString& orderBy, TVynViewOptions wanted, TVynViewOptions excluded) const {
  const QString canonical = NormalizeOrder(orderBy);
  if (fOrderBy != canonical && !fOrderBy.startsWith(canonical + u',')) return imNothing;
  if (!(fOptions.IsEmpty() ? wanted : excluded).IsEmpty()) return imNothing;
  return fColumns.Match(TVynOrderColumnList(fTable, canonical));
}

}  // namespace salvent
