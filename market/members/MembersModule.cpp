#include "market/members/MembersModule.h"

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "market/accounts/DefaultAccount.h"
#include "market/netting/LiquidationNetting.h"
#include "market/netting/LiquidationNettingDialog.h"
#include "settings/access/AccessManager.h"
#include "store/VynData.h"
#include "ui/shell/BaseMainForm.h"

namespace salvent {
namespace {

// The user types whose users an administrator may act for: technical administrators reach the clearing users too.
constexpr std::uint32_t MemberUserType = 0x200000;
constexpr std::uint32_t ClearingUserType = 0x2000000;
/// The exchange operator's own code; its administrators act for the firms of every exchange.
constexpr char OperatorExchange[] = "VQRT";

constexpr TVynActionRoles Administrators = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi};

std::uint32_t UserMaskFor(const TAccessManager& access) {
  if (access.AmI("TechAdmin")) return MemberUserType | ClearingUserType;
  if (access.AmI("ClearAdmin")) return ClearingUserType;
  return MemberUserType;
}

}  // namespace

TMembersModule::TMembersModule(TfmBaseMain& main) : TShellModule(main) {
  LiqNetting =
      Simple("LiqNetting",
             {.caption = "Liquidation &Netting...",
              .category = "Tools",
              .params = {{"FIRMID", "%FIRMID"}},
              .roles = Administrators,
              .onUpdate = [this](TAction& action) { action.setEnabled(Main.Session.Opened && Main.IsAdministrator()); },
              .onExecute = [this](const PVynContext& context) { LiqNettingExecute(context); }});
}

void TMembersModule::LiqNettingExecute(const PVynContext& context) {
  if (TdlgLiquidationNetting::Execute(&Main, UlmarManager().Store(), context->GetParams().Get("FIRMID")))
    Main.ModifyMainFormCaption(true);
}

void TMembersModule::OnKelmaUserTypeKnown() {
  if (!Main.IsAdministrator()) return;
  fJunction.SetUserMask(UserMaskFor(AccessManager()));
  // A preferred user is a member's user that is not a clearing one.
  TMasks& preferred = fJunction.PreferredUserTypes();
  preferred.Clear();
  preferred.Add(MemberUserType, mmAllBitsSet);
  preferred.Add(ClearingUserType, mmNoneBitSet);
  fJunction.SetStore(&UlmarManager().Store());
}

void TMembersModule::SessionOpened() {
  if (!fJunction.Store()) return;
  TUlmarManager& manager = UlmarManager();
  manager.LoadTable("USERS", {}, true);
  manager.LoadTable("FIRMS", {}, true, {this, &TMembersModule::FirmsLoaded});
}

void TMembersModule::FirmsLoaded(TKelmaJob& job) {
  if (!job.Success || !fJunction.Store()) return;
  const TVynTable* firms = fJunction.Store()->Tables().Find("FIRMS");
  const TVynRecord* own = firms ? firms->Records().Find({Variant(UlmarManager().FirmID())}) : nullptr;
  const QString exchange = own ? own->AsString("EXCHANGE") : QString();
  fJunction.SetExchange(exchange == OperatorExchange ? QString() : exchange);
}

void TMembersModule::SessionClosed() {
  ClearAccountCache();
}

void TMembersModule::KelmaConnectionClosed() {
  if (!TLiquidationNetting::Active()) return;
  TLiquidationNetting::Cancel();
  Main.ModifyMainFormCaption(false);
}

void TMembersModule::OnKelmaStoreReset(TVynStore&) {
  fJunction.SetStore(nullptr);
}

}  // namespace salvent
