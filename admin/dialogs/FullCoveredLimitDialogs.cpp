#include "admin/dialogs/FullCoveredLimitDialogs.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "engine/model/MessageObserver.h"
#include "foundation/translation/Texts.h"
#include "risk/positions/PositionLoader.h"
#include "risk/positions/PositionTables.h"
#include "settings/access/AccessManager.h"
#include "store/VynData.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText SecurityPrompt{"TransElemAsset", "SecurityPrompt", "Security:"};

constexpr int MaxLimitLength = 16;

QString YesNo(bool yes) {
  return yes ? "Y" : "N";
}

TVynValues ValuesOf(std::initializer_list<const char*> texts) {
  TVynValues values;
  for (const char* text : texts) values.push_back({QString(text)});
  return values;
}

constexpr char HoldingsTable[] = "ACCOUNT_BALANCE";

}  // namespace

THoldingsLoad::THoldingsLoad(std::function<void(const TVynRecord& row)> arrived) : fArrived(std::move(arrived)) {}

THoldingsLoad::~THoldingsLoad() {
  Release();
}

void THoldingsLoad::Follow(TUlmarManager* manager, const QString& firm) {
  if (!manager) return;
  if (!fLoads) fLoads = std::make_unique<TTableLoads>(*manager, HoldingsTable, [] { return IsAdministrator(); });
  if (!fObserver) {
    fMessage = manager->FindTable(HoldingsTable);
    if (!fMessage) return;
    fObserver = std::make_shared<TMessageObserver>(
        [this](TKelmaMessage*, TVynRecord* row, TUpdateReason, TUpdateMoment moment, std::uint32_t) {
          if (row && moment == umAfter) fArrived(*row);
        },
        false);
    fMessage->AppendObserver(fObserver);
  }
  // The same firm shares the load that is under way.
  fFuture = fLoads->Load(firm, true);
}

void THoldingsLoad::Release() {
  fFuture.reset();
  if (fMessage && fObserver) fMessage->RemoveObserver(fObserver);
  fMessage = nullptr;
  fObserver.reset();
}

const TVynRecord* THoldingsManager::FindHolding(const TVynStore& store, const QString& firm, const QString& account,
                                                const QString& security) {
  const THoldingsTable holdings(const_cast<TVynStore&>(store));
  return holdings.Table() ? holdings.Find(firm, security, account) : nullptr;
}

const TVynRecord* THoldingsManager::ChosenHolding(const TVynStore& store, const TfrmTransElemFirmTrdAcc& account,
                                                  const TfrmTransElemAsset& security) {
  return FindHolding(store, account.GetFirmID(), VarToStr(account.AccountLookup()->KeyValue()),
                     VarToStr(security.Lookup()->KeyValue()));
}

void THoldingsManager::OfferSecurities(TfrmTransElemAsset& asset) {
  asset.ParamName = "SECCODE";
  asset.findChild<QLabel*>("Asset")->setText(SecurityPrompt());
  TVynParams params = asset.AssetParams();
  TVynParam& type = params.Put("ASSETTYPE", Variant());
  type.SetRelation(prNE);
  // Assets of these types are no securities.
  type.SetItems(ValuesOf({"C", "P", "G", "H", "K", "L"}));
  asset.SetAssetParams(params);
}

void ShowBankaccFCLimitParams(const TVynStore& store, const Variant& firm, const QString& bankAccount,
                              const QString& asset, TfrmTransElemSetLimit& limit) {
  const TVynTable* limits = store.Tables().Find("BANKACC_FULLCOVERED_LIMITS");
  if (!limits) return;
  limit.DisplayRow(limits->Records().Find({firm, bankAccount, asset}));
}

TdlgTransSetBankaccFCLimit::TdlgTransSetBankaccFCLimit(const TTransDialogArgs& args, bool external)
    : TdlgBaseTE(args), fExternal(external) {
  SetCaption(external ? "Set External ${Bankacc} Account Limit" : "Set Internal ${Bankacc} Account Limit");
  Ok->setText("OK");
  Cancel->setText("Close");
  Limit->Limit->setText("Internal limit:");
  Limit->SetFormat(nefFixed);
  SetContent(Column{frmBankAcc, frmAsset, Limit});
}

void TdlgTransSetBankaccFCLimit::FormCreate() {
  if (fExternal) {
    CloseOnSuccess = false;
    SaveLastUsedParams = false;
  }
  Limit->SetExternalLimit(fExternal);
  Limit->SetLimitName = fExternal ? "LIMIT1SET" : "LIMIT2SET";
  TVynParams assets;
  TVynParam& type = assets.Put("ASSETTYPE", Variant());
  type.SetItems(ValuesOf({"C", "P"}));
  frmAsset->SetAssetParams(assets);
  TdlgBaseTE::FormCreate();
  FitToField(Limit->ActiveEdit(), fExternal ? "SET_BANKACC_FCLIMIT1" : "SET_BANKACC_FCLIMIT2", Limit->LimitParam());
}

void TdlgTransSetBankaccFCLimit::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgBaseTE::FrameChanged(frame, sender);
  if (Initializing() || (frame != frmBankAcc && frame != frmAsset)) return;
  // A list that fills in late names the same account and asset again: the limit being typed stays. So it does when
  // the account or the asset that the dialog was opened on comes in after the user has begun to type.
  QStringList key = LimitKey();
  if (key == fShownKey) return;
  const bool cameInLate = fShownKey.contains(QString());
  fShownKey = std::move(key);
  if (cameInLate && Limit->Modified()) return;
  ShowBankaccFCLimitParams(*Store(), frmBankAcc->CurrentFirmID(), VarToStr(frmBankAcc->Lookup()->KeyValue()),
                           VarToStr(frmAsset->Lookup()->KeyValue()), *Limit);
}

void TdlgTransSetBankaccFCLimit::AfterDisplayParams() {
  TdlgBaseTE::AfterDisplayParams();
  fShownKey = LimitKey();
}

QStringList TdlgTransSetBankaccFCLimit::LimitKey() const {
  return {VarToStr(frmBankAcc->CurrentFirmID()), VarToStr(frmBankAcc->Lookup()->KeyValue()),
          VarToStr(frmAsset->Lookup()->KeyValue())};
}

void TdlgTransSetBankaccFCLimit::SetupFocus() {
  TdlgBaseTE::SetupFocus();
  Limit->ActiveEdit()->setFocus();
}

TdlgTransSetHoldFCLimit::TdlgTransSetHoldFCLimit(const TTransDialogArgs& args, bool external)
    : TdlgBaseTE(args), fExternal(external), fHoldings([this](const TVynRecord& row) {
        // The holding of the account in the security has come in, or changed; what the user has changed stays.
        if (!Initializing() && !frmLimit->Modified() && ChosenHolding() == &row) frmLimit->DisplayRow(&row);
      }) {
  SetCaption(external ? "Change External Short Selling Limit" : "Change Internal Short Selling Limit");
  Ok->setText("OK");
  Cancel->setText("Close");
  frmLimit->Limit->setText("User's uncovered sell limit:");
  frmLimit->findChild<QLabel*>("ExtLimit")->setText("CC's uncovered sell limit:");
  frmLimit->SetMaxLength(MaxLimitLength);
  // The holding comes first: picking it shows its limit in place of anything typed before.
  SetContent(Column{frmTrdAcc, frmAsset, frmLimit});
}

void TdlgTransSetHoldFCLimit::FormCreate() {
  if (fExternal) {
    CloseOnSuccess = false;
    SaveLastUsedParams = false;
  } else {
    frmTrdAcc->SetClearingFirmID(Manager()->FirmID());
  }
  frmLimit->SetExternalLimit(fExternal);
  frmLimit->SetLimitName = fExternal ? "LIMIT1SET" : "LIMIT2SET";
  THoldingsManager::OfferSecurities(*frmAsset);
  TdlgBaseTE::FormCreate();
}

void TdlgTransSetHoldFCLimit::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  fHoldings.Follow(Manager(), frmTrdAcc->GetFirmID());
}

void TdlgTransSetHoldFCLimit::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgBaseTE::FrameChanged(frame, sender);
  if (Initializing() || (frame != frmTrdAcc && frame != frmAsset)) return;
  fHoldings.Follow(Manager(), frmTrdAcc->GetFirmID());
  // A holding that the account doesn't have yet is given the limit that the frame shows.
  if (const TVynRecord* holding = ChosenHolding()) frmLimit->DisplayRow(holding);
}

const TVynRecord* TdlgTransSetHoldFCLimit::ChosenHolding() const {
  return THoldingsManager::ChosenHolding(*Store(), *frmTrdAcc, *frmAsset);
}

void TdlgTransSetHoldFCLimit::SetupFocus() {
  TdlgBaseTE::SetupFocus();
  frmLimit->ActiveEdit()->setFocus();
}

void TdlgTransSetHoldFCLimit::DoHide() {
  TdlgBaseTE::DoHide();
  fHoldings.Release();
}

TdlgTransSetHoldLimits::TdlgTransSetHoldLimits(const TTransDialogArgs& args)
    : TdlgBaseTE(args), fHoldings([this](const TVynRecord& row) {
        if (!Initializing() && !edLimit->Modified && !fCheckClicked && ChosenHolding() == &row) ShowHolding(&row);
      }) {
  SetCaption("Change External Limit by Securities");
  Ok->setText("OK");
  Cancel->setText("Close");
  edLimit->SetMaxLength(MaxLimitLength);
  edLimit->SetOptions({neoNegativeAllowed, neoSignRequired});
  edLimit->SetThousands(true);
  SetContent(Column{frmTrdAcc, frmAsset, Field(Limit, Row{Width(edLimit, 20), Check}), AllowBreach, SoftLimit});
  WhenClicked(Check, [this] { fCheckClicked = true; });
}

void TdlgTransSetHoldLimits::FormCreate() {
  if (IsAdministrator()) {
    CloseOnSuccess = false;
    SaveLastUsedParams = false;
  } else {
    frmTrdAcc->SetClearingFirmID(Manager()->FirmID());
  }
  THoldingsManager::OfferSecurities(*frmAsset);
  TdlgBaseTE::FormCreate();
  FitToField(edLimit, DefaultTransName(), fLimitName);
}

void TdlgTransSetHoldLimits::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  InitNumberEdit(edLimit, params.Get(fLimitName));
  Check->setChecked(edLimit->Valid());
  fHoldings.Follow(Manager(), frmTrdAcc->GetFirmID());
}

void TdlgTransSetHoldLimits::FrameChanged(TfrmBaseTransaction* frame, QObject* sender) {
  TdlgBaseTE::FrameChanged(frame, sender);
  if (Initializing() || (frame != frmTrdAcc && frame != frmAsset)) return;
  fHoldings.Follow(Manager(), frmTrdAcc->GetFirmID());
  ShowHolding(ChosenHolding());
  edLimit->Modified = fCheckClicked = false;
}

void TdlgTransSetHoldLimits::ShowHolding(const TVynRecord* holding) {
  if (holding) {
    InitNumberEdit(edLimit, holding->GetDataN("LIMITSELL"));
  } else {
    edLimit->Clear();
  }
  Check->setChecked(edLimit->Valid());
}

const TVynRecord* TdlgTransSetHoldLimits::ChosenHolding() const {
  return THoldingsManager::ChosenHolding(*Store(), *frmTrdAcc, *frmAsset);
}

void TdlgTransSetHoldLimits::DoHide() {
  TdlgBaseTE::DoHide();
  fHoldings.Release();
}

void TdlgTransSetHoldLimits::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  if (edLimit->Valid()) params.Put(fLimitName, static_cast<qint64>(edLimit->AsInteger()));
  params.Put("LIMITSELLSET", YesNo(Check->isChecked()));
  params.Put("SOFTLIMITSELL", YesNo(SoftLimit->isChecked()));
  params.Put("ALLOWBREACHSELL", YesNo(AllowBreach->isChecked()));
}

TdlgTransTrdAccCheckHoldings::TdlgTransTrdAccCheckHoldings(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Holdings Check for Trading Account");
  Ok->setText("OK");
  Cancel->setText("Close");
  SetContent(Column{frmTrdAcc, CheckHoldings});
}

void TdlgTransTrdAccCheckHoldings::FormCreate() {
  fAdminMode = AccessManager().MemberOf("Admins");
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
  if (!fAdminMode) frmTrdAcc->SetClearingFirmID(Manager()->FirmID());
  TdlgBaseTE::FormCreate();
}

void TdlgTransTrdAccCheckHoldings::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  CheckHoldings->setChecked(VarToStr(params.Get("CHECK_HOLDINGS")).startsWith(u'Y'));
}

void TdlgTransTrdAccCheckHoldings::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  if (!OwnVisible(frmTrdAcc->Lookup())) params.Delete("FIRMID");
  params.Put("CHECK_HOLDINGS", YesNo(CheckHoldings->isChecked()));
}

}  // namespace salvent
