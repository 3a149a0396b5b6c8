#include "market/netting/LiquidationNettingDialog.h"

#include "market/netting/LiquidationNetting.h"
#include "store/VynData.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/toolkit/forms/ComponentOwner.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr int FirmIdLength = 12;

}  // namespace

TdlgLiquidationNetting::TdlgLiquidationNetting(QObject* owner, TVynStore& store, const Variant& firmId)
    : TdlgBase(owner), fStore(store), fFirmID(firmId) {
  SetCaption("Liquidation Netting");
  lcFirms->SetStyle(lcsDropDown);
  lcFirms->SetKeyField("FIRMID");
  lcFirms->SetListFields("FIRMID;FIRMNAME");
  TTextLimit::Set(lcFirms, FirmIdLength);
  lcFirms->UpperCase = true;
  lcFirms->AutoDropDownCount = true;
  Firm->setBuddy(lcFirms);
  SetCancelButton(Close);
  SetTextColor(FirmName, InfoFontColor());
  SetLayout(Column{Field(Firm, Width(lcFirms, 24)), Field(nullptr, FirmName), Buttons{TurnOn, TurnOff, Close}});
  WhenChanged({lcFirms}, [this] { ShowFirmName(); });
}

void TdlgLiquidationNetting::ShowFirmName() {
  const TVynRecord* row = lcFirms->CurrentRow();
  FirmName->setText(row ? row->AsString("FIRMNAME") : QString());
}

bool TdlgLiquidationNetting::Execute(QObject* owner, TVynStore& store, const Variant& firmId) {
  const auto dialog = CreateOwned<TdlgLiquidationNetting>(owner, store, firmId);
  switch (dialog->ShowModal()) {
    case mrYes: {
      const TVynRecord* row = dialog->lcFirms->CurrentRow();
      TLiquidationNetting::TurnOn(VarToStr(dialog->lcFirms->Value()), row ? row->AsString("FIRMNAME") : QString());
      return true;
    }
    case mrNo: TLiquidationNetting::Cancel(); return true;
    default: return false;
  }
}

void TdlgLiquidationNetting::DoShow() {
  if (TVynTable* firms = fStore.Tables().Find("FIRMS")) {
    lcFirms->SetListSource(firms->Select("FIRMID", {}, [](TVynView*, TVynRecord* row, bool& accept) {
      accept = accept && TLiquidationNetting::AcceptFirm(*row);
    }));
    FitDropDownCount(lcFirms, 1);
  }
  const bool active = TLiquidationNetting::Active();
  lcFirms->SetKeyValue(active ? Variant(TLiquidationNetting::FirmID()) : fFirmID);
  if (active && !lcFirms->CurrentRow()) lcFirms->setText(TLiquidationNetting::FirmID());
  ShowFirmName();
  lcFirms->setEnabled(!active);
  TurnOn->setVisible(!active);
  TurnOff->setVisible(active);
  SetDefaultButton(active ? TurnOff : TurnOn);
  TdlgBase::DoShow();
}

void TdlgLiquidationNetting::UpdateActions() {
  TdlgBase::UpdateActions();
  TurnOn->setEnabled(!TLiquidationNetting::Active() && !VarToStr(lcFirms->Value()).trimmed().isEmpty() &&
                     !FindRefusedBox(this));
}

}  // namespace salvent
