#pragma once

#include <vector>

#include <QString>

#include "foundation/translation/Texts.h"

// The conditions of the enablers, for update handlers that decide in code. Windows and actions may be null.
namespace salvent {

class IVynBrowser;
class IVynDisplay;
class TVynBrowseAction;
class TVynContextAction;

using TVynContextActions = std::vector<const TVynContextAction*>;

/// Whether the code is exactly that of one of the actions.
bool MatchSource(const QString& code, const TVynContextActions& actions, const TVynContextActions& more = {});
/// Whether the window shows the table of one of the actions.
bool MatchBrowser(const IVynBrowser* browser, const std::vector<const TVynBrowseAction*>& actions);

// The focused row is the one that the commands act on: the window's current row.

/// Whether it is a table window in which no row but the focused one is marked.
bool SingleRecOpEnabled(const IVynDisplay* display, bool requireCurrent = true);
/// Whether the focused row is among the marked ones; with `acceptSingle` it may be the only one, or none be marked.
bool MultiRecOpEnabled(const IVynBrowser* browser, bool acceptSingle);
/// Whether rows are marked and the focused one is not among them, which a command of the marked rows refuses.
bool FocusOffMarks(const IVynBrowser* browser);
/// Why a command of the marked rows does nothing while the focused row is not among them.
extern const TText FocusedRowNotMarked;
/// Why a command of one row does nothing while more rows are marked.
extern const TText ManyRowsMarked;
/// Whether suspending (`suspends`) or unsuspending would change a row that the action acts on, by the row's state in
/// `column`, "S" for suspended: one of the marked rows with `marked` where rows are marked, else the focused one. A
/// window without a focused row, or whose table has no such column, leaves the choice to the other conditions.
bool ChangesSuspension(const IVynBrowser* browser, const char* column, bool suspends, bool marked);

}  // namespace salvent
