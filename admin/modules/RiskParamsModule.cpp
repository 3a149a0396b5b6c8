#include "admin/modules/RiskParamsModule.h"

#include "admin/dialogs/FullCoveredDialogs.h"
#include "admin/dialogs/RiskParamDialogs.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/render/Formatters.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/menus/MenuPlan.h"

namespace salvent {
namespace {

constexpr TVynActionRoles Viewers = {apTechAdmin,   apDavuzi,      apClearingAdmin,  apRegDavuzi,
                                     apCentralBank, apFirmManager, apClearingManager};
constexpr TVynActionRoles Operators = {apTechAdmin, apDavuzi, apClearingAdmin};
constexpr TVynActionRoles Managers = {apTechAdmin, apDavuzi, apClearingAdmin, apFirmManager};

const std::vector<TAdminBrowser> BankAccWindows = {{"BankAcc"}, {"FirmBankAcc"}};

std::vector<TParamInfo> TermsOf(std::initializer_list<TParamInfo> more) {
  std::vector<TParamInfo> params = {
      {"FIRMID", "%FIRMID"}, {"TRDACCID", "%ACCOUNT"}, {"BANKACCID", "%BANKACCID"}, {"ASSET", "%ASSET"}};
  params.insert(params.end(), more);
  return params;
}

constexpr TText FirmIdColumn{"RiskParams", "FirmIdColumn", "Firm Id"};
constexpr TText AssetColumn{"RiskParams", "AssetColumn", "Asset code"};

/// The windows of the risk parameters name their firm and asset columns alike.
const std::vector<TColumnCaption> FirmAndAsset = {{"FIRMID.TEXT", FirmIdColumn}, {"ASSET.TEXT", AssetColumn}};

/// The actions that start on a trading account of the row's settlement account.
const QStringList ByBankAcc = {"SetRmCollateral", "SetRmPriceRange", "SetRmTrdAccPriceRange", "SetRmCollateralPercent"};

/// The exchange sends the prices of the bands of market risk with six decimals whatever the asset; they show in the
/// asset's decimals, as the terminal's other prices do in their instrument's.
void ShowBandsInTheirAssetsDecimals(TVynStore& store) {
  TVynTable* assets = store.Tables().Find("ASSETS");
  if (!assets) return;
  for (const char* name : {"RM_PRICERANGE", "RM_TRDACC_PRICERANGE"}) {
    TVynTable* bands = store.Tables().Find(name);
    TVynColumn* asset = bands ? bands->Columns().Find("ASSET") : nullptr;
    if (!asset) continue;
    for (const char* price : {"RTL_RUB", "RCRUB", "RTH_RUB"}) {
      if (TVynColumn* column = bands->Columns().Find(price))
        column->SetFormatter(std::make_shared<TAssetPriceFormatter>(asset, assets));
    }
  }
}

}  // namespace

std::vector<TAdminAction> TmdlRiskParams::Table() {
  const TVynExecuteOptions dialog = {eoDialog};
  return {
      {.name = "SetRmCalcPercent",
       .caption = "Percent Risk Calculation...",
       .transaction = "TdlgTransSetRmCalcPercent",
       .params = {{"BANKACCID", "%BANKACCID"}, {"CALC_PERCENT", "%CALC_PERCENT"}},
       .roles = Managers,
       .browsers = BankAccWindows,
       .confirmation = "change \"percent risk calculation\" flag",
       .options = dialog,
       .rule = arBrowsers},
      {.name = "SetRmCollateral",
       .caption = "Accept Asset as Collateral...",
       .transaction = "TdlgTransSetRmCollateral",
       .params = TermsOf({{"COLLATERAL", "%COLLATERAL"}}),
       .roles = {apFirmManager},
       .browsers = {{"RmTrdAcc", false}},
       .confirmation = "clear \"accept asset as collateral\" flag|set \"accept asset as collateral\" flag",
       .options = dialog,
       .rule = arBrowsers},
      {.name = "SetRmPriceRange",
       .caption = "Set Individual Risk-parameters...",
       .transaction = "TdlgTransSetRmPriceRange",
       .params = TermsOf({{"K_EXCH", "%K_EXCH_SET"}, {"K_USER", "%K_USER_SET"}}),
       .roles = {apFirmManager},
       .browsers = {{"RmPriceRangeFirm", false, true}, {"FirmRmPriceRangeFirm", false, true}},
       .confirmation = "set individual risk-parameters for tomorrow",
       .options = dialog,
       .rule = arBrowsers},
      {.name = "SetRmProductSpread",
       .caption = "Set Interproduct Spread Discount Rate...",
       .transaction = "TdlgTransSetRmProductSpread",
       .params = {{"FIRMID", "%FIRMID"}, {"TRDACCID", "%ACCOUNT"}, {"ASSET", "%ASSET"}},
       .roles = {apFirmManager},
       .browsers = {{"RmTrdAcc", false}},
       .confirmation = "clear interproduct spread discount|set interproduct spread discount rate",
       .options = dialog,
       .rule = arBrowsers,
       .helpContext = 21120},
      {.name = "SetRmTrdAccPriceRange",
       .caption = "Set Market Individual Risk-parameters...",
       .transaction = "TdlgTransSetRmTrdAccPriceRange",
       .params = TermsOf({}),
       .roles = Managers,
       .browsers = {{"RmTrdAccPriceRange", false}},
       .confirmation = "remove market individual risk-parameters|set market individual risk-parameters",
       .options = dialog,
       .rule = arBrowsers},
      {.name = "AdminFirmFullCovered",
       .caption = "Trading Without Full Pre-funding for Firm...",
       .transaction = "TdlgFirmFullCovered",
       .params = {{"FIRMID", "%FIRMID"}, {"FULLCOVEREDFLAG", "%FULLCOVEREDFLAG"}},
       .roles = Operators,
       .browsers = {{"Firms"}, {"RiskFirms"}},
       .confirmation = "change \"prohibition of trading without full pre-funding\" flag",
       .options = dialog,
       .rule = arBrowsers},
      {.name = "BankAccFullCovered",
       .caption = "Trading Without Full Pre-funding for ${Bankacc} Account...",
       .transaction = "TdlgBankAccFullCovered",
       .params = {{"BANKACCID", "%BANKACCID"}, {"FULLCOVEREDBUY", "%FULLCOVEREDBUY"}},
       .roles = Managers,
       .browsers = BankAccWindows,
       .confirmation = "change \"prohibition of trading without full pre-funding\" flag",
       .options = dialog,
       .rule = arBrowsers},
      {.name = "TrdAccFullCovered",
       .caption = "Prohibition of Short Selling...",
       .transaction = "TdlgTrdAccFullCovered",
       .params = {{"FIRMID", "%FIRMID"}, {"TRDACCID", "%TRDACCID"}, {"FULLCOVEREDSELL", "%FULLCOVEREDSELL"}},
       .roles = Managers,
       .browsers = {{"TrdAcc"}, {"FirmTrdAcc"}},
       .confirmation = "change \"prohibition of short selling\" flag",
       .options = dialog,
       .rule = arBrowsers},
      {.name = "SetRmCollateralPercent",
       .caption = "Set Partial Collateral Rate...",
       .transaction = "TdlgTransSetRmCollateralPercent",
       .params = TermsOf({{"COLLATERALPERCENT", "%COLLATERALPERCENT"}}),
       .roles = {apFirmManager},
       .browsers = {{"RmTrdAcc", false}},
       .confirmation = "clear partial collateral rate|set partial collateral rate",
       .options = dialog,
       .rule = arBrowsers},
  };
}

TmdlRiskParams::TmdlRiskParams(TfmBaseMain& main) : TAdminModule(main, Table()) {
  constexpr char order[] = "FIRMID,ACCOUNT,BANKACCID,ASSET";
  constexpr char kFields[] = "FIRMID.TEXT,BANKACCID,ACCOUNT,ASSET.TEXT,K_EXCH,K_EXCH_SET,K_USER,K_USER_SET,COLLATERAL";
  Browse("FirmRmPriceRangeFirm",
         {.caption = "Firm Individual Risk-parameters",
          .category = "Tables",
          .helpContext = 10730,
          .params = {{.name = "FIRMID", .value = "%FIRMID", .options = {poStorable, poFirmId}}},
          .roles = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi, apCentralBank},
          .onUpdate = &TmdlTEBaseActions::FirmPositionsUpdate},
         {.table = "RM_PRICERANGE_FIRM",
          .fields = kFields,
          .hiddenFields = "WA,DsL,DsH",
          .order = order,
          .captions = FirmAndAsset});
  Browse("RmPriceRangeFirm",
         {.caption = "Individual Risk-parameters", .category = "Tables", .helpContext = 10730, .roles = Viewers},
         {.table = "RM_PRICERANGE_FIRM", .fields = kFields, .order = order, .captions = FirmAndAsset});
  Browse("RmTrdAcc",
         {.caption = "Individual Risk-parameters (new)", .category = "Tables", .helpContext = 11010, .roles = Viewers},
         {.table = "RM_TRDACC",
          .fields = "FIRMID.TEXT,BANKACCID,ACCOUNT,ASSET.TEXT,SPREAD,DISCOUNT,COLLATERAL,COLLATERAL_TOM,ZERO_RTL,"
                    "COLLATERALPERCENT,COLLATERALPERCENT_TOM",
          .order = order,
          .captions = FirmAndAsset});
  Browse("RmTrdAccPriceRange",
         {.caption = "Market Individual Risk-parameters (new)",
          .category = "Tables",
          .helpContext = 11000,
          .roles = Viewers},
         {.table = "RM_TRDACC_PRICERANGE",
          .fields = "FIRMID.TEXT,BANKACCID,ACCOUNT,ASSET.TEXT,NUM,LIMIT,DISCOUNT_L,DISCOUNT_H,RTL_RUB,RTH_RUB",
          .order = "FIRMID,ACCOUNT,BANKACCID,ASSET,NUM",
          .captions = FirmAndAsset});
  Multi("RmPriceRangeFirmGroup", {.caption = "Individual Risk-parameters", .category = "Tables"},
        {.items = {TVynActionItem(FindContextAction(this, "FirmRmPriceRangeFirm")),
                   TVynActionItem(FindContextAction(this, "RmPriceRangeFirm"))},
         .defaultAction = FindContextAction(this, "RmPriceRangeFirm")});
  for (const QString& name : ByBankAcc) {
    FindContextAction(this, name)->OnPrepare = [this](const PVynContext& context) { FindAccountForBankAcc(*context); };
  }
}

void TmdlRiskParams::OnKelmaStoreCreate(TVynStore& store) {
  fTrdAccTable = store.Tables().Find("TRDACC");
  ShowBandsInTheirAssetsDecimals(store);
}

void TmdlRiskParams::OnKelmaStoreReset(TVynStore&) {
  fTrdAccTable = nullptr;
}

void TmdlRiskParams::InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) {
  TAdminModule::InitializeDataHandlers(manager, store);
  TActionHost& host = Main.Module<TActionHost>();
  for (const char* browse : {"RmPriceRangeFirm", "FirmRmPriceRangeFirm", "RmTrdAcc", "RmTrdAccPriceRange"})
    host.CheckActionPresence(FindContextAction(this, browse));
}

void TmdlRiskParams::HandleBroadcast(TBroadcast& broadcast) {
  TAdminModule::HandleBroadcast(broadcast);
  if (broadcast.Reason() == irRegisterRelations) RegisterRelations(broadcast.As<TRegisterRelationsBroadcast>());
}

void TmdlRiskParams::RegisterRelations(const TRegisterRelationsBroadcast& relations) {
  const auto action = [this](const char* name) { return FindContextAction(this, name); };
  if (TMasterPeer* firms = relations.FirmMaster) {
    firms->Add(action("FirmRmPriceRangeFirm"), "FIRMID", rkExplicit, poStorable);
    for (const char* detail : {"RmPriceRangeFirm", "RmTrdAcc", "RmTrdAccPriceRange"})
      firms->Add(action(detail), "FIRMID", rkImplicit, TVynParamOptions{poStorable, poFirmId});
  }
  TVynContextAction* bankAccs = Main.FindContextAction("BankAcc");
  if (!bankAccs) return;
  TMasterPeer& master = relations.RelationsManager.RegisterMaster(bankAccs, "BANKACCID");
  for (const char* detail : {"FirmRmPriceRangeFirm", "RmPriceRangeFirm", "RmTrdAcc", "RmTrdAccPriceRange"})
    master.Add(action(detail), "BANKACCID", rkImplicit, poStorable);
}

void TmdlRiskParams::FindAccountForBankAcc(IVynContext& context) const {
  if (!fTrdAccTable) return;
  TVynParams& params = context.GetParams();
  if (!VarToStr(params.Get("TRDACCID")).isEmpty()) return;
  const QString bankAcc = VarToStr(params.Get("BANKACCID"));
  for (const TVynRecord* row : fTrdAccTable->GetDefaultView(true)->Records()) {
    if (row->AsString("BANKACCID") == bankAcc) {
      params.Put("TRDACCID", row->GetDataN("TRDACCID"));
      return;
    }
  }
}

void RegisterRiskParamsDialogs() {
  RegisterClasses<TdlgTransSetRmPriceRange, TdlgTransSetRmCollateral, TdlgTransSetRmProductSpread,
                  TdlgTransSetRmCalcPercent, TdlgTransSetRmTrdAccPriceRange, TdlgTrdAccFullCovered,
                  TdlgBankAccFullCovered, TdlgFirmFullCovered, TdlgTransSetRmCollateralPercent>();
}

void PlanRiskParams(TMenuPlan& plan) {
  plan.Append("ClearingMenu", {"-", "RmPriceRangeFirmGroup", "RmTrdAcc", "RmTrdAccPriceRange"});
  plan.InsertAfter("ClassicTableMenu", "RiskFirms", {"RmPriceRangeFirm", "RmTrdAcc", "RmTrdAccPriceRange"});
  const QStringList parameters = {"SetRmPriceRange",
                                  "SetRmCollateral",
                                  "SetRmProductSpread",
                                  "SetRmCollateralPercent",
                                  "SetRmTrdAccPriceRange",
                                  "SetRmCalcPercent",
                                  "-",
                                  "AdminFirmFullCovered",
                                  "BankAccFullCovered",
                                  "TrdAccFullCovered"};
  plan.Add({"AdminRiskParamsMenu", "&Risk Parameters", parameters});
  plan.Append("AdminMenu", {"-", "AdminRiskParamsMenu"});
  // A firm's manager, who sets most of them, has no Admin menu. A menu opens from one menu only: his has its own.
  plan.Add({"ActionRiskParamsMenu", "&Risk Parameters", parameters});
  plan.Append("ActionMenu", {"-", "ActionRiskParamsMenu"});
}

}  // namespace salvent
