#include "ui/shell/access/AddressCommands.h"

#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/commands/TableCommands.h"
#include "ui/shell/firms/FirmFilter.h"
#include "ui/shell/passwords/UserPwdDialog.h"
#include "ui/transactions/dialogs/BoardTotalsDialog.h"
#include "ui/transactions/dialogs/IpAddrDialog.h"
#include "ui/transactions/dialogs/IpAddrRangeDialog.h"
#include "ui/transactions/dialogs/SetFirmLimitExternalDialog.h"
#include "ui/transactions/dialogs/TimeSetDialog.h"

namespace salvent {

TAddressCommands::TAddressCommands(TfmBaseMain& main) : TShellModule(main) {
  AdminFirmIpAddr =
      Transact("AdminFirmIpAddr",
               {.caption = "Network Addresses...",
                .category = "Admin.Admin",
                .params = {{"FIRMID", "%FIRMID"}},
                .roles = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi},
                // A firm of the market, not the clearing centre.
                .onUpdate =
                    [this](TAction& action) {
                      action.setEnabled(Main.Module<TFirmFilter>().OrdinaryFirm(Main.GetActiveBrowser()));
                    }},
               {.transaction = "TdlgIpAddr", .confirmation = "delete ip-address range", .options = {eoDialog}});
}

void TAddressCommands::FormCreate() {
  if (auto* tables = Main.FindModule<TTableCommands>()) tables->ctxFirms->Items.push_back(AdminFirmIpAddr);
}

void TAddressCommands::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
}

void RegisterEngineDialogs() {
  RegisterClasses<TdlgUserPwd, TdlgIpAddr, TdlgTimeSet, TdlgTransSetFirmLimitExternal>();
  RegisterClasses<TdlgIpAddrRange>();
  RegisterNonModalDialogs<TdlgBoardTotals, TdlgSecTotals>();
}

}  // namespace salvent
