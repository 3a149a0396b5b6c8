#include "ui/transactions/packets/OrdersToPacketDialog.h"

#include <algorithm>

#include "engine/UlmarManager.h"
#include "engine/tables/OrderMethods.h"
#include "store/tables/VynTable.h"
#include "ui/desktop/shell/ShellServices.h"

namespace salvent {
namespace {

constexpr int DepositsHelpContext = 20590;

/// Boards on which an order has no remaining balance of its own to store.
constexpr std::int64_t NoBalanceMethods = 0x2000404;
/// Orders on the board show only a part of their quantity.
constexpr std::int64_t IcebergOrders = 0x100000;
constexpr std::int64_t ValueOrders = 0x2000000;
/// Orders for securities of instrument type "C" may be stored without a quantity.
constexpr std::int64_t ZeroQuantityCertificates = 0x8;

}  // namespace

TdlgStoreOrdersToPacket::TdlgStoreOrdersToPacket(const TTransDialogArgs& args) : TdlgBaseAcceptPacket(args) {
  SetCaption("Save Orders to Packet");
  HintMessage->setText(
      "There %[is %s order;ara %s orders] selected for \"%s\" on \"%s\" board in \"%s\" table to be saved to order "
      "packet.|There %[is %s order;are %s orders] selected in \"%s\" table to be saved to order packet.");
  SetBody(Column{cbUseBalance});
  On(cbUseBalance, &QCheckBox::toggled, [this] { FollowBox(); });
}

void TdlgStoreOrdersToPacket::FormCreate() {
  TdlgBaseAcceptPacket::FormCreate();
  SetAcceptMode(amStoreOwn);
  if (GetMarketType() == mktDeposits) HelpContext = DepositsHelpContext;
}

void TdlgStoreOrdersToPacket::DisplayParams(TVynParams& params) {
  TdlgBaseAcceptPacket::DisplayParams(params);
  const TVynTable* source = Table();
  if (!source) return;
  const TVynColumnList& columns = source->Columns();
  fOriginalQtyColumn = columns.Find("LQTY");
  if (!fOriginalQtyColumn) fOriginalQtyColumn = columns.GetName("QUANTITY");
  fHiddenColumn = columns.Find("HIDDEN");
  fBalanceColumn = columns.Find("BALANCE");
  cRepoFlag = columns.Find("REPOFLAG");
  cRepoValueBalance = columns.Find("REPOVALUEBALANCE");
  cValueEntryType = columns.Find("VALUEENTRYTYPE");
  cNegdealEntryType = columns.Find("NEGDEALENTRY");

  const TVynMarketTypes markets = Manager()->MarketType();
  const bool balanceless = !markets.Has(mktFO) && !markets.Has(mktCommodity) &&
                           (OrderMethods() & NoBalanceMethods) != 0 &&
                           !HasOrderMethod(OrderMethods(), {QuoteNegotiationBit});
  cbUseBalance->setChecked(UseBalance);
  if (!columns.Find("QUANTITY") || !fBalanceColumn || !PacketTable()->Columns().Find(fOriginalQtyColumn->Name()) ||
      balanceless) {
    cbUseBalance->setChecked(false);
    cbUseBalance->setEnabled(false);
  }
  FollowBox();
}

void TdlgStoreOrdersToPacket::FollowBox() {
  if (!Table()) return;
  fQuantityMode = cbUseBalance->isChecked() ? TQuantityMode::qmBalance : TQuantityMode::qmQuantity;
  QuantityColumn = fQuantityMode == TQuantityMode::qmBalance ? fBalanceColumn : fOriginalQtyColumn;
}

void TdlgStoreOrdersToPacket::DoClose(TCloseAction& action) {
  TdlgBaseAcceptPacket::DoClose(action);
  const TModalResult result = ModalResult();
  if (cbUseBalance->isEnabled() && result != mrNone && result != mrCancel && result != mrAbort && result != mrNo) {
    UseBalance = cbUseBalance->isChecked();
  }
}

std::int64_t TdlgStoreOrdersToPacket::GetQuantity() {
  std::int64_t quantity = TdlgBaseAcceptPacket::GetQuantity();
  if (!CurrentRecord || !fHiddenColumn) return quantity;
  if (fQuantityMode == TQuantityMode::qmQuantity) {
    if ((OrderMethods() & IcebergOrders) != 0) quantity += CurrentRecord->AsInt64(fHiddenColumn.get());
  } else {
    quantity = std::min(quantity, CurrentRecord->AsInt64(fOriginalQtyColumn.get()));
  }
  return quantity;
}

void TdlgStoreOrdersToPacket::GatherParams(TVynParams& params) {
  TdlgBaseAcceptPacket::GatherParams(params);
  if (!CurrentRecord) return;
  if (fHiddenColumn) {
    if (fQuantityMode == TQuantityMode::qmQuantity) {
      params.Put("HIDDEN", CurrentRecord->AsInt64(fHiddenColumn.get()));
    } else if (fBalanceColumn) {
      const std::int64_t balance = CurrentRecord->AsInt64(fBalanceColumn.get());
      const std::int64_t initial = CurrentRecord->AsInt64(fOriginalQtyColumn.get());
      if (balance > initial) params.Put("HIDDEN", balance - initial);
    }
  }
  if (fQuantityMode == TQuantityMode::qmBalance && cRepoFlag && cRepoValueBalance &&
      CurrentRecord->AsString(cRepoFlag.get()) == "R" && params.Find("ORDERVALUE")) {
    params.Put("ORDERVALUE", CurrentRecord->GetDataC(cRepoValueBalance.get()));
  }
}

bool TdlgStoreOrdersToPacket::IsZeroQtyAllowed() {
  if (TdlgBaseAcceptPacket::IsZeroQtyAllowed()) return true;
  if (!CurrentRecord) return false;
  const std::int64_t methods = OrderMethods();
  return CurrentRecord->AsChar(StatusColumn.get()) == u'T' ||
         (cValueEntryType && CurrentRecord->AsChar(cValueEntryType.get()) == u'V') || (methods & ValueOrders) != 0 ||
         ((methods & ZeroQuantityCertificates) != 0 && HasShellServices() &&
          ShellServices().GetInstrumentType(CurrentRecord) == u'C') ||
         (cNegdealEntryType && CurrentRecord->AsChar(cNegdealEntryType.get()) == u'V');
}

}  // namespace salvent
