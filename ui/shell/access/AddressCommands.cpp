#include "ui/shell/access/AddressCommands.h"

#include "platform/Text.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/commands/TableCommands.h"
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
                .onUpdate =
                    [this](TAction& action) {
                      const IVynBrowser* browser = Main.GetActiveBrowser();
                      action.setEnabled(IndexText(SourceOf(browser), {"Firms", "RiskFirms"}) >= 0 &&
                                        SingleRecOpEnabled(browser));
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
