#include "ui/shell/messages/MessageCommands.h"

#include "platform/Text.h"
#include "tools/messages/SendMessageDialog.h"
#include "tools/viewers/MessageViewer.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/commands/TableCommands.h"
#include "ui/toolkit/images/ImageIndex.h"

namespace salvent {

TMessageCommands::TMessageCommands(TfmBaseMain& main) : TShellModule(main) {
  auto* send = Simple("SendMsg", {.caption = "&Send Message...",
                                  .category = "Action",
                                  .image = 3,
                                  .params = {{.name = "TOUSER", .items = {"%FROMUSER", "%USERID"}},
                                             {.name = "TOFIRM", .items = {"%FIRMID"}}}});
  send->OnPrepare = [this](const PVynContext& context) {
    // An answer to a message that went to everybody would otherwise go back to its sender alone.
    const IVynBrowser* browser = Main.GetActiveBrowser();
    if (browser && SameText(browser->GetBrowseContext()->GetSource(), "BCMessages") &&
        IsBroadcastMessage(browser->GetCurrent()))
      context->GetParams().Clear();
  };
  send->OnExecute = [this](const PVynContext& context) { SendBCMessage(&context->GetParams()); };
  auto* view = Simple(
      "MessageView", {.caption = "&View Message...", .category = "Action", .image = imgMessages, .shortcut = "Return"});
  view->OnExecute = [this](const PVynContext&) { ViewCurrentMessage(); };
  // Only the messages window has rows that the viewer can show.
  view->OnUpdate = [this](TAction& action) {
    const IVynBrowser* browser = Main.GetActiveBrowser();
    action.setEnabled(browser && browser->GetCurrent() &&
                      MatchSource(browser->GetBrowseContext()->GetSource(), {Main.FindContextAction("BCMessages")}));
  };
}

void TMessageCommands::FormCreate() {
  auto* tables = Main.FindModule<TTableCommands>();
  auto* view = Main.FindAction("MessageView");
  auto* send = Main.FindAction("SendMsg");
  if (tables && view && send)
    tables->ctxBCMessages->Items = {{view, TVynActionOptions{aoRequireRecord, aoDefault}}, send};
}

void TMessageCommands::ViewCurrentMessage() {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  if (TVynRecord* row = browser ? browser->GetCurrent() : nullptr) TdlgViewMessage::Instance()->Display(row, true);
}

void TMessageCommands::SendBCMessage(const TVynParams* params) {
  TdlgBaseTransaction* dialog = OpenDialog<TdlgSendMessage>(DialogArgs());
  if (params) dialog->RestoreParams(*params);
  dialog->ShowModal();
}

void TMessageCommands::OnKelmaStoreReset(TVynStore&) {
  TdlgSendMessage::Reset();
}

}  // namespace salvent
