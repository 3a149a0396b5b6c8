#include "admin/sma/SMALimitsModule.h"

#include "admin/sma/SMALimitsDialog.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/menus/MenuPlan.h"

namespace salvent {

std::vector<TAdminAction> TmdlSMALimits::Table() {
  return {{.name = "SMALimits",
           .caption = "SMA Limits...",
           .transaction = "TdlgTransSMALimits",
           .params = {{"USERID", "%USERID"}},
           .options = {eoDialog},
           .shortcut = "Ctrl+Shift+L"}};
}

TmdlSMALimits::TmdlSMALimits(TfmBaseMain& main) : TAdminModule(main, Table()) {}

void TmdlSMALimits::FormCreate() {
  TAdminModule::FormCreate();
  // Enabled wherever it is, and in the users' windows opened on the row's user.
  for (const char* code : {"Users", "FirmUsers"}) {
    if (auto* browser = qobject_cast<TVynBrowseAction*>(Main.FindAction(code)))
      RowMenuOf(*browser)->Items.emplace_back(FindContextAction(this, "SMALimits"));
  }
}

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
