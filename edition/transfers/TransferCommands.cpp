#include "edition/transfers/TransferCommands.h"

#include "edition/dialogs/OrderInfoDialogs.h"
#include "edition/dialogs/TransferDialogs.h"
#include "edition/tables/RowColors.h"
#include "store/tables/VynTable.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/transactions/framework/TransDialogClass.h"

namespace salvent {
namespace {

constexpr TVynActionRoles Traders = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi, apFirmManager, apTrader};

constexpr char TransferFields[] =
    "TRANSFERNO,TRANSFERTIME,KIND,STATUS,SECCODE,BUYSELL,QUANTITY,VALUE,ACCOUNT,CPFIRMID.TEXT,CPACCOUNT,USERID,"
    "TRANINFO";
/// A transfer that has moved the value, under the number by which the exchange's operator may cancel it.
constexpr char ExecutedFields[] =
    "TRADENO,TRADETIME,SECCODE,BUYSELL,VALUE,CANCELLED,ACCOUNT,CPFIRMID.TEXT,CPACCOUNT,TRANSFERNO,USERID";

}  // namespace

TTransferCommands::TTransferCommands(TfmBaseMain& main) : TShellModule(main) {
  const auto enter = [this](const char* name, const char* caption, const TTransactionDialogClass& dialog,
                            std::vector<TParamInfo> params) {
    Simple(name, {.caption = caption,
                  .category = "Transfers",
                  .image = imgTransfers,
                  .params = std::move(params),
                  .roles = Traders,
                  .onExecute = [this, &dialog](const PVynContext& context) {
                    Main.ShowDialog(&dialog, context->GetParams());
                  }});
  };
  const std::vector<TParamInfo> account = {{"ACCOUNT", "%TRDACCID"}};
  enter("Transfer", "&Transfer...", ClassOf<TdlgTransTransfer>(), account);
  enter("TransferComplex", "Transfer to Trading &Member...", ClassOf<TdlgTransTransferComplex>(), account);
  enter("RiskTransfer", "Ris&k Transfer...", ClassOf<TdlgTransRiskTransfer>(),
        {{"SECBOARD", "%SECBOARD"}, {"SECCODE", "%SECCODE"}});

  Simple("TransferInfo", {.caption = "Transfer &Information...",
                          .category = "Transfers",
                          .image = imgInformation,
                          .onUpdate = [this](TAction& action) { action.setEnabled(ChosenTransfer() != nullptr); },
                          .onExecute = [this](const PVynContext&) { ShowTransferInfo(&Main, ChosenTransfer()); }});
  ctxTransfers->Items = {{Main.FindAction("TransferInfo"), {aoRequireRecord, aoDefault}}};
  Browse("TransferOrders", {.caption = "Tr&ansfers", .category = "Tables", .image = imgTransfers},
         {.table = "SECTRANSFERS",
          .fields = TransferFields,
          .order = "TRANSFERNO",
          .options = {boRowHilight, boKeepOnLast},
          .actions = ctxTransfers,
          .colors = SideColors(),
          .onFormat = FormatSide});
  Browse("Transfers", {.caption = "E&xecuted Transfers", .category = "Tables", .image = imgTransfers},
         {.table = "TRANSFERS",
          .fields = ExecutedFields,
          .order = "TRADENO",
          .options = {boRowHilight, boMultiSelect, boKeepOnLast},
          .colors = SideColors(),
          .onFormat = FormatSide});
}

const TVynRecord* TTransferCommands::ChosenTransfer() const {
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynRecord* row = browser ? browser->GetCurrent() : nullptr;
  return row && row->Table()->Name() == "SECTRANSFERS" ? row : nullptr;
}

void TTransferCommands::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
}

void RegisterTransferDialogs() {
  RegisterClasses<TdlgTransTransfer, TdlgTransTransferComplex, TdlgTransRiskTransfer>();
  RegisterNonModalDialogs<TdlgTransTransfer, TdlgTransTransferComplex, TdlgTransRiskTransfer>();
}

}  // namespace salvent
