#include "ui/shell/validation/ValidationCommands.h"

#include <QPointer>

#include "platform/Text.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/RecordChecks.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/commands/TableCommands.h"
#include "ui/transactions/dialogs/OrderValSetupDialog.h"
#include "ui/transactions/framework/TransConfirmation.h"
#include "ui/transactions/validation/ValidationManager.h"

namespace salvent {
namespace {

constexpr TVynActionRoles Keepers = {apFirmManager, apTrader};
constexpr int ValidationViewHelp = 10370;

std::vector<TParamInfo> CriterionParams() {
  return {
      {.name = "SECBOARD", .items = {"%SECBOARD", "%BOARDID"}}, {"SECCODE", "%SECCODE"}, {"PARAMETER", "%PARAMETER"}};
}

}  // namespace

TValidationCommands::TValidationCommands(TfmBaseMain& main) : TShellModule(main) {
  const auto writable = [this](TAction& action) { action.setEnabled(!ReadOnly()); };
  const auto setup = [this](const PVynContext& context) { ValidationSetupExecute(context); };
  ValidationSetup = Simple("ValidationSetup", {.caption = "Order &Validation...",
                                               .category = "Tools",
                                               .params = CriterionParams(),
                                               .roles = Keepers,
                                               .onUpdate = writable,
                                               .onExecute = setup});
  ValidationView = Browse("ValidationView",
                          {.caption = "Order Validation &Parameters",
                           .category = "Tools",
                           .helpContext = ValidationViewHelp,
                           .roles = Keepers},
                          {.table = "SYS_VALIDATION",
                           .fields = "SECCODE.TEXT,SECBOARD.TEXT,PARAMETER,VALIDATION,VALUE,PERCENT,MINIMUM,MAXIMUM,"
                                     "PROHIBITBREACH,URGENT",
                           .order = "SECCODE.TEXT,SECBOARD.TEXT,PARAMETER",
                           .options = boMultiSelect,
                           .actions = ctxOrderValidation});
  ValidationEdit =
      Simple("ValidationEdit",
             {.caption = "&Edit...",
              .category = "Tools",
              .shortcut = "Return",
              .params = CriterionParams(),
              .onUpdate =
                  [this](TAction& action) { action.setEnabled(!ReadOnly() && SingleRecOpEnabled(ValidationWindow())); },
              .onExecute = setup});
  ValidationAdd = Simple("ValidationAdd",
                         {.caption = "&Add/Load...", .category = "Tools", .onUpdate = writable, .onExecute = setup});
  ValidationDelete =
      Simple("ValidationDelete",
             {.caption = "&Delete",
              .category = "Tools",
              .shortcut = "Del",
              .onUpdate =
                  [this](TAction& action) {
                    const IVynBrowser* window = ReadOnly() ? nullptr : ValidationWindow();
                    if (FocusOffMarks(window)) return action.Refuse(FocusedRowNotMarked);
                    action.setEnabled(MultiRecOpEnabled(window, true));
                  },
              .onExecute = [this](const PVynContext&) { DeleteValidationRecords(ValidationWindow(), true); }});
  ValidationDeleteAll = Transact("ValidationDeleteAll",
                                 {.caption = "Delete A&ll...",
                                  .category = "Tools",
                                  .onUpdate =
                                      [this](TAction& action) {
                                        const IVynBrowser* window = ValidationWindow();
                                        action.setEnabled(!ReadOnly() && window && window->GetDataSet() &&
                                                          window->GetDataSet()->Table()->Records().Count() > 0);
                                      },
                                  .onExecute =
                                      [this](const PVynContext&) {
                                        // The question takes the activation from the window.
                                        IVynBrowser* window = ValidationWindow();
                                        const QPointer<QObject> alive = dynamic_cast<QObject*>(window);
                                        if (ConfirmTransaction(&Main, "delete all records", {}, {}, {cfForce}) && alive)
                                          DeleteValidationRecords(window, false);
                                      }},
                                 {.confirmation = "delete all records", .options = {eoForceConfirm, eoHideParams}});
  ctxOrderValidation->Items = {
      ValidationAdd, {ValidationEdit, aoDefault}, {ValidationDelete, aoRequireRecord}, ValidationDeleteAll};
}

void TValidationCommands::FormCreate() {
  if (auto* tables = Main.FindModule<TTableCommands>()) {
    for (TVynActionGroup* group : {tables->ctxSecs, tables->ctxBoards}) {
      group->Items.push_back(nullptr);
      group->Items.push_back({ValidationSetup, aoRequireRecord});
    }
  }
}

bool TValidationCommands::ReadOnly() const {
  return Settings().Profile().TransValidationFileReadOnly();
}

IVynBrowser* TValidationCommands::ValidationWindow() const {
  IVynBrowser* browser = Main.GetActiveBrowser();
  return browser && SameText(SourceOf(browser), ValidationView->Code()) ? browser : nullptr;
}

void TValidationCommands::ValidationSetupExecute(const PVynContext& context) {
  auto* dialog = OpenDialog<TdlgOrderValidationSetup>(DialogArgs());
  const IVynBrowser* browser = Main.GetActiveBrowser();
  const TVynView* view = browser ? browser->GetDataSet() : nullptr;
  if (view && SameText(view->Table()->Name(), "SECURITIES")) context->GetParams().Put("PARAMETER", "PRICE");
  dialog->RestoreParams(context->GetParams());
  dialog->ShowModal();
}

void TValidationCommands::DeleteValidationRecords(IVynBrowser* browser, bool selectedOnly) {
  if (!browser || !browser->GetDataSet()) return;
  TVynView& view = *browser->GetDataSet();
  TVynTable& table = *view.Table();
  TVynGridBookmarks* marks = browser->GetSelection();
  const QPoint focus = browser->GetFocused();
  std::vector<TVynRecord*> doomed;
  for (int index = view.Records().Count() - 1; index >= 0; --index) {
    TVynRecord* row = view.Records()[index];
    const bool marked = marks && marks->Count() > 0 ? marks->Contains(row) : row == browser->GetCurrent();
    if (!selectedOnly || marked) doomed.push_back(row);
  }
  table.FreezeControls();
  for (TVynRecord* row : doomed) {
    if (TValidationManager* validation = TValidationManager::Instance())
      validation->UpdateSecsValidationFlag(nullptr, row, true);
    row->Delete();
  }
  table.UnlockControls();
  if (marks) marks->Clear();
  const int rows = view.Records().Count();
  if (rows > 0) browser->SetFocused({focus.x(), std::min(focus.y(), rows - 1)});
}

}  // namespace salvent
