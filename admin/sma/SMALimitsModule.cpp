#include "admin/sma/SMALimitsModule.h"

#include "admin/sma/SMALimitsDialog.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/menus/MenuPlan.h"

namespace salvent {

std::vector<TAdminAction> TmdlSMALimits::Table() {
  return {{.name = "SMALimits",
           .caption = "SMA Limits...",
           .transaction = "TdlgTransSMALimits",
           .params = {{"USERID", "%USERID"}},
           .browsers = {{"Users", false}, {"FirmUsers", false}},
           .options = {eoDialog},
           .shortcut = "Ctrl+Shift+L"}};
}

TmdlSMALimits::TmdlSMALimits(TfmBaseMain& main) : TAdminModule(main, Table()) {}

void TmdlSMALimits::InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) {
  TAdminModule::InitializeDataHandlers(manager, store);
  Main.Module<TActionHost>().CheckActionPresence(FindContextAction(this, "SMALimits"),
                                                 TdlgTransSMALimits::Available(manager));
}

void RegisterSMALimitsDialogs() {
  RegisterClasses<TdlgTransSMALimits>();
  RegisterNonModalDialogs<TdlgTransSMALimits>();
}

void PlanSMALimits(TMenuPlan& plan) {
  plan.InsertAfter("ToolsMenu", "Partners", {"SMALimits"});
}

}  // namespace salvent
