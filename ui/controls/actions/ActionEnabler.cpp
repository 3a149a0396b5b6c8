#include "ui/controls/actions/ActionEnabler.h"

#include <algorithm>

#include "store/VynData.h"
#include "store/filters/VynFilters.h"
#include "store/views/VynBookmarks.h"
#include "ui/controls/actions/FindSupport.h"
#include "ui/controls/actions/RecordChecks.h"

namespace salvent {
namespace {

const IVynDisplay* DisplayFor(QObject* enabler) {
  if (const auto* own = FindSupport<IVynDisplay>(enabler)) return own;
  const auto* handler = FindSupport<IVynHandler>(enabler);
  return handler ? handler->GetActiveDisplay() : nullptr;
}

}  // namespace

struct TVynEnablerItem::TMatcher {
  explicit TMatcher(TVynTable& matched) : table(&matched), filter(&matched) {}

  TVynPointer<TVynTable> table;
  TParamsFilter filter;
};

TVynEnablerItem::TVynEnablerItem(const TEnablerInfo& info)
    : Sources(info.sources),
      Options(info.options),
      Methods(info.methods),
      Filters(MakeParams(info.filters)),
      OnCheck(info.onCheck) {
  Filters.AppendHandler(this, [this](TVynParam*) { fMatchers.clear(); });
}

TVynEnablerItem::~TVynEnablerItem() = default;

bool TVynEnablerItem::Active(TVynContextAction& action, const IVynDisplay* display) {
  const bool enable = Sources.isEmpty() || Qualifies(display);
  return OnCheck ? OnCheck(action, enable) : enable;
}

bool TVynEnablerItem::Qualifies(const IVynDisplay* display) {
  if (!display || !Sources.contains(SourceOf(display), Qt::CaseInsensitive)) return false;
  if (Methods != 0 && (Methods & display->GetMethods()) == 0) return false;
  if (Options.IsEmpty()) return true;

  const auto* browser = dynamic_cast<const IVynBrowser*>(display);
  if (!browser || !browser->GetCurrent()) return false;
  if (Options.Has(aoSingleRecord) && !SingleRecOpEnabled(browser, true)) return false;
  if (Options.Has(aoMultiRecords) && !MultiRecOpEnabled(browser, true)) return false;
  return !Filters.Enabled() || RecordsMatch(*browser);
}

bool TVynEnablerItem::RecordsMatch(const IVynBrowser& browser) {
  // The table of the rows themselves: the grid of an order book doesn't show that of its context.
  TParamsFilter& filter = NeedMatcher(*browser.GetCurrent()->Table()).filter;
  if (!filter.Active()) return true;

  const TVynGridBookmarks* marks = Options.Has(aoMultiRecords) ? browser.GetSelection() : nullptr;
  if (!marks || marks->Count() == 0) return filter.Match(browser.GetCurrent());
  for (int index = 0; index < marks->Count(); ++index) {
    if (!filter.Match(marks->GetItem(index))) return false;
  }
  return true;
}

TVynEnablerItem::TMatcher& TVynEnablerItem::NeedMatcher(TVynTable& table) {
  std::erase_if(fMatchers, [](const auto& matcher) { return !matcher->table; });
  for (const auto& matcher : fMatchers) {
    if (matcher->table == &table) return *matcher;
  }
  auto matcher = std::make_unique<TMatcher>(table);
  matcher->filter.Setup(Filters);
  return *fMatchers.emplace_back(std::move(matcher));
}

TVynActionEnabler::TVynActionEnabler(QObject* owner, const std::vector<TEnablerInfo>& items) : QObject(owner) {
  for (const TEnablerInfo& item : items) Add(item);
}

TVynEnablerItem& TVynActionEnabler::Add(const TEnablerInfo& item) {
  return *fItems.emplace_back(std::make_unique<TVynEnablerItem>(item));
}

int TVynActionEnabler::HandleAction(TVynContextAction& action) {
  const IVynDisplay* display = DisplayFor(this);
  const auto active = std::ranges::find_if(fItems, [&](const auto& item) { return item->Active(action, display); });
  const bool found = active != fItems.end();
  action.setEnabled(OnCheck ? OnCheck(action, found) : found);
  return found ? static_cast<int>(active - fItems.begin()) : -1;
}

}  // namespace salvent
