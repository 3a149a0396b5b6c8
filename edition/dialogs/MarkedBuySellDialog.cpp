#include "edition/dialogs/MarkedBuySellDialog.h"

#include "edition/negdeals/OtctResponseManager.h"
#include "market/settings/CXSettings.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {

void TdlgMarkedBuySell::FormCreate() {
  TdlgBaseTEBuySell::FormCreate();
  CloseOnSuccess = CXProfile().CloseOnSuccess;
}

void TdlgMarkedBuySell::SettingsChanged() {
  TdlgBaseTEBuySell::SettingsChanged();
  CloseOnSuccess = CXProfile().CloseOnSuccess;
}

TConfirmFlags OverriddenConfirmFlags(TConfirmFlags flags, const QString& board, const QString& security) {
  flags.Exclude(cfAlways);
  flags.Exclude(cfNever);
  TVynParams params;
  params.Put("SECBOARD", board);
  params.Put("SECCODE", security);
  switch (CXProfile().IsConfirmationOverridden(params)) {
    case coAlways: flags.Include(cfAlways); break;
    case coNever: flags.Include(cfNever); break;
    case coDefault: break;
  }
  return flags;
}

TConfirmFlags TdlgMarkedBuySell::GetConfirmFlags() const {
  TConfirmFlags flags = TdlgBaseTEBuySell::GetConfirmFlags();
  if (ConfirmationOverridable) return OverriddenConfirmFlags(flags, CurrentBoard(), CurrentSec());
  flags.Exclude(cfAlways);
  flags.Exclude(cfNever);
  return flags;
}

void TdlgMarkedBuySell::OnTransactionExecuted(TKelmaJob& job) {
  if (TOtctResponseManager::Instance().Handle(job)) return;
  TdlgBaseTEBuySell::OnTransactionExecuted(job);
}

void TdlgMarkedBuySell::IndicateBuySell() {
  TdlgBaseTEBuySell::IndicateBuySell();
  UpdateTabImages();
}

void TdlgMarkedBuySell::UpdateTabImages() {
  for (int index = 0; index < BuySell->count(); ++index) {
    const bool selected = index == BuySell->currentIndex();
    const int image = GetBuySellTab(index).ColorCode == u'S' ? imgSell : imgBuy;
    BuySell->setTabIcon(index, selected ? Images().Icon(image) : QIcon());
  }
}

}  // namespace salvent
