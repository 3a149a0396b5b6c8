#include "ui/shell/messages/MessageCommands.h"

#include "tools/messages/SendMessageDialog.h"
#include "ui/shell/BaseMainForm.h"

namespace salvent {

TMessageCommands::TMessageCommands(TfmBaseMain& main) : TShellModule(main) {
  auto* send = Simple("SendMsg", {.caption = "&Send Message...",
                                  .category = "Action",
                                  .image = 3,
                                  .params = {{.name = "TOUSER", .items = {"%FROMUSER", "%%USERID"}},
                                             {.name = "TOFIRM", .items = {"%%FIRMID"}}}});
  send->OnExecute = [this](const PVynContext& context) { SendBCMessage(&context->GetParams()); };
}

void TMessageCommands::SendBCMessage(const TVynParams* params) {
  TdlgBaseTransaction* dialog = OpenDialog<TdlgSendMessage>({.owner = &Main,
                                                             .manager = &UlmarManager(),
                                                             .store = &Main.MainStore(),
                                                             .valueSets = &Main.ValueSets(),
                                                             .mode = dmEnter,
                                                             .market = Main.GetCurrentMarket()});
  if (params) dialog->RestoreParams(*params);
  dialog->ShowModal();
}

void TMessageCommands::OnKelmaStoreReset(TVynStore&) {
  TdlgSendMessage::Reset();
}

}  // namespace salvent
