#include "edition/dialogs/MarkedBuySellDialog.h"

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

TConfirmFlags TdlgMarkedBuySell::GetConfirmFlags() const {
  TConfirmFlags flags = TdlgBaseTEBuySell::GetConfirmFlags();
  flags.Exclude(cfAlways);
  flags.Exclude(cfNever);
  if (!ConfirmationOverridable) return flags;
  TVynParams security;
  security.Put("SECBOARD", CurrentBoard());
  security.Put("SECCODE", CurrentSec());
  switch (CXProfile().IsConfirmationOverridden(security)) {
    case coAlways: flags.Include(cfAlways); break;
    case coNever: flags.Include(cfNever); break;
    case coDefault: break;
  }
  return flags;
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
