#include "ui/shell/query/OrderQueryCommands.h"

#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/transactions/dialogs/OneOrderDialog.h"

namespace salvent {
namespace {

constexpr TVynActionRoles Inspectors = {apTechAdmin, apDavuzi,      apClearingAdmin,
                                        apRegDavuzi, apCentralBank, apFfmsInspector};

}  // namespace

TOrderQueryCommands::TOrderQueryCommands(TfmBaseMain& main) : TShellModule(main) {
  OneOrderBrowse = Browse("OneOrderBrowse", {.caption = "Order information", .category = "Query", .roles = Inspectors},
                          {.table = "ONEORDER", .options = {boRowHilight, boRefreshable, boNoStore}});
  auto* info = Simple("OneOrderInfo", {.caption = "Get Order Information...",
                                       .category = "Query",
                                       .params = {{"ORDERNO", "%ORDERNO"}},
                                       .roles = Inspectors});
  info->OnExecute = [this](const PVynContext& context) { OneOrderInfoExecute(context); };
}

void TOrderQueryCommands::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
}

void TOrderQueryCommands::OneOrderInfoExecute(const PVynContext& context) {
  const auto dialog = CreateOwned<TdlgOneOrder>(&Main);
  const TVynParam* number = context->GetParams().Find("ORDERNO");
  dialog->edOrderNo->setText(number ? VarToStr(number->Value()) : QString());
  dialog->edOrderNo->selectAll();
  if (dialog->ShowModal() != mrOk) return;
  const PVynContext order = OneOrderBrowse->Prepare();
  order->GetParams().Put("ORDERNO", static_cast<std::int64_t>(dialog->edOrderNo->AsInteger()));
  OneOrderBrowse->Execute(order);
}

}  // namespace salvent
