#include "market/rules/Boards.h"

#include "store/criteria/VynParams.h"
#include "store/tables/VynTable.h"
#include "ui/desktop/shell/ShellServices.h"

namespace salvent {
namespace {

constexpr std::int64_t CentralCounterpartyMethod = 0x40000;

}  // namespace

bool IsOTCT(const QString& board) {
  return board == "OTCT" || board == "OTCF";
}

bool IsOunce(const TVynRecord* security) {
  const TVynColumn* asset = security ? security->Table()->Columns().Find("ASSET") : nullptr;
  return asset && security->AsString(asset) == "XAU";
}

bool IsAuctionCB(const QString& board) {
  return board == "AUCB" || board == "ACBT" || board == "ACBN";
}

bool IsNoCcpCbAuctionsBoard(const QString& board) {
  return board == "ACBT";
}

QString ActualCentralBankFirmID(const QString& board) {
  return IsNoCcpCbAuctionsBoard(board) ? CentralBankPseudoID : QString(CentralBankFirmID);
}

TFixing IsFixingSecurity(const TVynRecord* security) {
  if (!security) return {};
  const TVynColumn* date = security->Table()->Columns().Find("FIXINGDATE");
  if (!date || security->GetIsNullC(date)) return {};
  return {true, security->AsString("SECCODE").endsWith("_WAPV")};
}

TFixing IsFixingSecurity(const TVynParams& params) {
  return HasShellServices() ? IsFixingSecurity(ShellServices().FindSecurity(params)) : TFixing{};
}

void EnsureCounterPartyFirm(TVynParams& params, const QString& name, bool force, std::int64_t orderMethods) {
  const QString firm = VarToStr(params.Get(name)).trimmed();
  const bool offeredToAll = !IsOTCT(VarToStr(params.Get("SECBOARD"))) && (orderMethods & CentralCounterpartyMethod);
  if (firm.isEmpty() || (offeredToAll && (force || firm == CentralCounterpartyFirmID))) {
    params.Put(name, AllFirmsPseudoID);
  }
}

}  // namespace salvent
