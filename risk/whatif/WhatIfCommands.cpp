#include "risk/whatif/WhatIfCommands.h"

#include "risk/whatif/DisplayUTL.h"
#include "risk/whatif/PlannedOpsDialog.h"
#include "risk/whatif/ProvisionDialogs.h"
#include "risk/whatif/WdAssetsDialogs.h"
#include "ui/shell/BaseMainForm.h"

namespace salvent {
namespace {

const std::vector<TParamInfo> FirmAndBankAcc = {{"FIRMID", "%FIRMID"}, {"BANKACCID", "%BANKACCID"}};

}  // namespace

const QStringList& TWhatIfCommands::ActionNames() {
  static const QStringList names = {"CalcTOMProvision", "CalcRiskChangeProvision",   "DisplayUTL",
                                    "CalcPlannedOps",   "CalcWdAssetsMultipleCurrs", "CalcWdAssetsSingleCurr",
                                    "CalcPosByCurr"};
  return names;
}

template <class T>
void TWhatIfCommands::Dialog(const char* name, const char* caption) {
  auto* action =
      Simple(name, {.caption = caption, .category = "Query", .params = FirmAndBankAcc, .market = mktCurrency});
  action->OnExecute = [this](const PVynContext& context) { Main.ShowDialog(&ClassOf<T>(), context->GetParams()); };
}

TWhatIfCommands::TWhatIfCommands(TfmBaseMain& main) : TShellModule(main) {
  Dialog<TdlgTOMProvision>("CalcTOMProvision", "Calculate TOM Collateral...");
  Dialog<TdlgRiskChangeProvision>("CalcRiskChangeProvision", "Calculate Collateral after Risk-parameters change...");
  Dialog<TdlgDisplayUTL>("DisplayUTL", "Single Limit Components...");
  Dialog<TdlgPlannedOpsEx>("CalcPlannedOps", "Collateral for Operations...");
  Dialog<TdlgWdAssetsMultipleCurrs>("CalcWdAssetsMultipleCurrs",
                                    "Calculate Assets Withdrawal in Multiple Currencies...");
  Dialog<TdlgWdAssetsSingleCurr>("CalcWdAssetsSingleCurr", "Calculate Assets Withdrawal in Single Currency...");
  Dialog<TdlgPosByCurr>("CalcPosByCurr", "Calculate Positions by Currencies...");
  Browse("FirmPosBySettle",
         {.caption = "Firm Positions for Settlement",
          .category = "Query",
          .params = {{"FIRMID", "%FIRMID"}, {.name = "POSNGROUP", .value = "S", .options = {}, .visible = false}}},
         {.table = "POSITIONS",
          .fields = "CURRCODE,TAG,BANKACCID,OPENBAL,CURRENTPOS,PLANNEDPOS,BALANCE",
          .order = "CURRCODE,TAG,BANKACCID"});
}

void TWhatIfCommands::FormCreate() {
  // Each row menu offers the dialogs on the row's firm and bank account, below the window's own items if it has any.
  TVynActionItems items;
  for (const QString& name : ActionNames()) items.push_back({Main.FindAction(name), aoRequireRecord});
  ctxWhatIf->Items = items;
  for (const char* window : {"Positions", "BankAcc", "FirmBankAcc", "RiskBankAcc"}) {
    TVynBrowseAction& browse = Main.BrowseAction(window);
    if (!browse.Actions) browse.Actions = ctxWhatIf;
    if (browse.Actions == ctxWhatIf) continue;
    browse.Actions->Items.push_back({nullptr});
    browse.Actions->Items.insert(browse.Actions->Items.end(), items.begin(), items.end());
  }
}

void RegisterWhatIfDialogs() {
  RegisterClasses<TdlgTOMProvision, TdlgRiskChangeProvision, TdlgDisplayUTL, TdlgPlannedOpsEx,
                  TdlgWdAssetsMultipleCurrs, TdlgWdAssetsSingleCurr, TdlgPosByCurr, TfrBrowsePosBySettle>();
  RegisterNonModalDialogs<TdlgTOMProvision, TdlgRiskChangeProvision, TdlgDisplayUTL, TdlgPlannedOpsEx,
                          TdlgWdAssetsMultipleCurrs, TdlgWdAssetsSingleCurr, TdlgPosByCurr>();
  ClassOf<TfrBaseBrowse>().RegisterChild("FirmPosBySettle", ClassOf<TfrBrowsePosBySettle>());
}

}  // namespace salvent
