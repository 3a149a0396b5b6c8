#include "ui/shell/query/OrderQueryCommands.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "engine/UlmarManager.h"
#include "engine/decoding/PurgedOrders.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/transactions/dialogs/OneOrderDialog.h"

namespace salvent {
namespace {

constexpr TText NoPurgedOrdersM{"NoPurgedOrdersM", "No purged orders"};
constexpr TText NoPurgedOrdersT{"NoPurgedOrdersT",
                                "It's enough memory in terminal to hold all orders, order purging is not used at the "
                                "moment."};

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
  auto* purged =
      Simple("ViewPurgedOrders", {.caption = "View Purged Orders...", .category = "Query", .roles = Inspectors});
  purged->OnExecute = [this](const PVynContext&) { ViewPurgedOrders(); };
}

void TOrderQueryCommands::InitializeDataHandlers(TUlmarManager&, TVynStore&) {
  Main.Module<TActionHost>().CheckActionPresence(Actions());
}

void TOrderQueryCommands::OneOrderInfoExecute(const PVynContext& context) {
  const std::optional<std::int64_t> number = TdlgOneOrder::Ask(&Main, context->GetParams());
  if (!number) return;
  const PVynContext order = OneOrderBrowse->Prepare();
  order->GetParams().Put("ORDERNO", *number);
  OneOrderBrowse->Execute(order);
}

void TOrderQueryCommands::ViewPurgedOrders() {
  const TKelmaIface* market = UlmarManager().Market();
  const QString log = market && market->PurgedOrders ? market->PurgedOrders->LogFileName() : QString();
  if (log.isEmpty()) {
    MessageDlg(&Main, NoPurgedOrdersM(), mtInformation, {mrClose},
               {.contentText = NoPurgedOrdersT(), .activeButton = mrClose});
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(log).absolutePath()));
}

}  // namespace salvent
