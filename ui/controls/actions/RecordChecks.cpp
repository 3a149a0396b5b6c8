#include "ui/controls/actions/RecordChecks.h"

#include <algorithm>

#include "platform/Text.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "ui/controls/actions/BrowseAction.h"

namespace salvent {
namespace {

int MarkCount(const IVynBrowser& browser) {
  const TVynGridBookmarks* marks = browser.GetSelection();
  return marks ? marks->Count() : 0;
}

/// By the current row rather than by the grid's place of the focus: once the row chosen for a command has gone, the row
/// that has come into its place doesn't stand for it.
bool FocusAgreesWithMarks(const IVynBrowser& browser) {
  return MarkCount(browser) == 0 || browser.GetSelection()->Contains(browser.GetCurrent());
}

}  // namespace

const TText FocusedRowNotMarked{"FocusedRowNotMarked",
                                "The current row is not among the marked rows: click one of them, or click this row "
                                "alone to act on it."};
const TText ManyRowsMarked{"ManyRowsMarked", "More than one row is marked: click the row alone to act on it."};

bool MatchSource(const QString& code, const TVynContextActions& actions, const TVynContextActions& more) {
  const auto matches = [&](const TVynContextAction* action) { return action && action->Code() == code; };
  return std::ranges::any_of(actions, matches) || std::ranges::any_of(more, matches);
}

bool MatchBrowser(const IVynBrowser* browser, const std::vector<const TVynBrowseAction*>& actions) {
  const IVynBrowseContext* context = browser ? browser->GetBrowseContext() : nullptr;
  const TVynTable* table = context ? context->GetTable() : nullptr;
  return table && std::ranges::any_of(actions, [table](const TVynBrowseAction* action) {
           return action && SameText(action->Table, table->Name());
         });
}

bool SingleRecOpEnabled(const IVynDisplay* display, bool requireCurrent) {
  const auto* browser = dynamic_cast<const IVynBrowser*>(display);
  if (!browser || (requireCurrent && !browser->GetCurrent())) return false;
  return MarkCount(*browser) <= 1 && FocusAgreesWithMarks(*browser);
}

bool MultiRecOpEnabled(const IVynBrowser* browser, bool acceptSingle) {
  return browser && browser->GetCurrent() && FocusAgreesWithMarks(*browser) &&
         (acceptSingle || MarkCount(*browser) > 1);
}

bool FocusOffMarks(const IVynBrowser* browser) {
  return browser && browser->GetCurrent() && !FocusAgreesWithMarks(*browser);
}

bool ChangesSuspension(const IVynBrowser* browser, const char* column, bool suspends, bool marked) {
  const TVynRecord* current = browser ? browser->GetCurrent() : nullptr;
  if (!current || !current->Table()->Columns().Find(column)) return true;
  const auto changes = [&](const TVynRecord* row) { return (row->AsChar(column) == u'S') != suspends; };
  if (!marked || MarkCount(*browser) == 0) return changes(current);
  const TVynGridBookmarks& marks = *browser->GetSelection();
  for (int i = 0; i < marks.Count(); ++i) {
    if (changes(marks.GetItem(i))) return true;
  }
  return false;
}

}  // namespace salvent
