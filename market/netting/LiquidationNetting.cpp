#include "market/netting/LiquidationNetting.h"

#include "engine/QELConsts.h"
#include "foundation/translation/Texts.h"
#include "market/members/TransElemMemberFrame.h"
#include "store/VynData.h"

namespace salvent {
namespace {

constexpr TText LiqNettingStatus{"LiquidationNetting", "LiqNettingStatus", "  [Liquidation Netting. %s %s]"};
constexpr char BrokerRefPrefix[] = "LN//";

}  // namespace

void TLiquidationNetting::TurnOn(const QString& firmId, const QString& firmName) {
  if (firmId.trimmed().isEmpty()) return;
  fFirmID = firmId.trimmed();
  fFirmName = firmName;
  TfrmTransElemMember::AllowMemberRepeating = true;
}

void TLiquidationNetting::Cancel() {
  fFirmID.clear();
  fFirmName.clear();
  TfrmTransElemMember::AllowMemberRepeating = false;
}

QString TLiquidationNetting::StatusMessage() {
  return Active() ? Format(LiqNettingStatus(), fFirmID, fFirmName) : QString();
}

void TLiquidationNetting::UpdateParams(TVynParams& params) {
  if (!Active()) return;
  params.Put("USERFIRMID", CentralCounterpartyFirmID);
  params.Put("ACCOUNT", CentralCounterpartyAccount);
  params.Put("CLIENTCODE", Variant());
  params.Put("BROKERREF", BrokerRefPrefix + fFirmID);
}

bool TLiquidationNetting::AcceptFirm(const TVynRecord& firm) {
  const TVynColumn* type = firm.Table()->Columns().Find("TYPE");
  return !type || firm.GetIsNullC(type) || (firm.AsInt64(type) & DefaultCpFirmTypeNotMask) == 0;
}

}  // namespace salvent
