#include "ui/shell/query/TotalsCommands.h"

#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/transactions/dialogs/BoardTotalsDialog.h"

namespace salvent {
namespace {

/// The board of the active window's current row, or an empty text.
QString CurrentBoard(const IVynBrowser* browser) {
  const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
  if (!row) return {};
  const TVynColumn* board = row->Table()->Columns().Find("BOARDID");
  if (!board) board = row->Table()->Columns().Find("SECBOARD");
  return board ? row->AsString(board) : QString();
}

}  // namespace

TTotalsCommands::TTotalsCommands(TfmBaseMain& main) : TShellModule(main) {
  auto* boards = Simple("BoardTotals", {.caption = "&Board Totals...",
                                        .category = "Query",
                                        .params = {{.name = "BOARDID", .items = {"%BOARDID", "%SECBOARD"}}}});
  boards->OnExecute = [this](const PVynContext& context) {
    Main.ShowDialog(&ClassOf<TdlgBoardTotals>(), context->GetParams());
  };
  auto* secs = Simple("SecTotals", {.caption = "&Security by Board Totals...",
                                    .category = "Query",
                                    .params = {{.name = "SECBOARD", .items = {"%BOARDID", "%SECBOARD"}}},
                                    .onUpdate = [this](TAction& action) {
                                      action.setEnabled(!CurrentBoard(Main.GetActiveBrowser()).isEmpty());
                                    }});
  secs->OnExecute = [this](const PVynContext& context) {
    Main.ShowDialog(&ClassOf<TdlgSecTotals>(), context->GetParams());
  };
}

}  // namespace salvent
