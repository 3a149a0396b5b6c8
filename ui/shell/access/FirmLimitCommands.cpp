#include "ui/shell/access/FirmLimitCommands.h"

#include "foundation/translation/Texts.h"
#include "settings/access/AccessManager.h"
#include "store/tables/VynTable.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/transactions/dialogs/SetFirmLimitExternalDialog.h"
#include "ui/transactions/packets/OrderPacket.h"
#include "ui/transactions/packets/SetLimit1PacketFrame.h"

namespace salvent {
namespace {

constexpr TText PktSetLimit1{"PktSetLimit1", "Limit by Money"};
constexpr int SetLimit1Position = 200;

/// The row is a firm's position that has limits.
bool IsPosition(const TVynRecord* row) {
  const TVynColumnList& columns = row->Table()->Columns();
  return std::ranges::all_of(std::initializer_list<const char*>{"FIRMID", "CURRCODE", "TAG", "BANKACCID", "LIMIT1"},
                             [&](const char* name) { return columns.Find(name) != nullptr; });
}

}  // namespace

TFirmLimitCommands::TFirmLimitCommands(TfmBaseMain& main) : TShellModule(main) {
  AdminFirmLimitExt = Transact("AdminFirmLimitExt",
                               {.caption = "Change Firm Limit...",
                                .category = "Admin.Admin",
                                .params = {{"CURRCODE", "%CURRCODE"},
                                           {"TAG", "%TAG"},
                                           {"BANKACCID", "%BANKACCID"},
                                           {"LIMIT1", "%LIMIT1"},
                                           {"LIMIT1SET", "%LIMIT1SET"},
                                           {"LIMIT2", "%LIMIT2"},
                                           {"LIMIT2SET", "%LIMIT2SET"},
                                           {"FIRMID", "%FIRMID"}},
                                .roles = {apTechAdmin, apDavuzi, apClearingAdmin},
                                .onUpdate =
                                    [this](TAction& action) {
                                      const IVynBrowser* browser = Main.GetActiveBrowser();
                                      const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
                                      action.setEnabled(row && IsPosition(row));
                                    }},
                               {.transaction = "TdlgTransSetFirmLimitExternal", .options = {eoDialog}});
}

void TFirmLimitCommands::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
}

void TFirmLimitCommands::GetOrderPackets(TOrderPacketManager& manager) {
  if (AccessManager().UserRoleSafe().isEmpty() || !AccessManager().Accessible(AdminFirmLimitExt)) return;
  const QString transaction = TdlgTransSetFirmLimitExternal::DefaultTransName();
  manager.Add(SetLimit1Position, {.caption = PktSetLimit1(),
                                  .transName = transaction,
                                  .tableName = "SYS_PKT_" + transaction,
                                  .dialogClass = &ClassOf<TdlgTransSetFirmLimitExternal>(),
                                  .columns = "FIRMID,TAG,BANKACCID,CURRCODE,LIMIT1,LIMIT1SET,ALLOWBREACH",
                                  .frame = &TfrmBaseOrderPacket::Make<TfrmSetLimit1Packet>});
}

}  // namespace salvent
