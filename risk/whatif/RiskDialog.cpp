#include "risk/whatif/RiskDialog.h"

#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "risk/calculator/LackOfData.h"
#include "risk/positions/PositionsModule.h"
#include "risk/positions/Provider.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr TText Overflow{"RiskOverflow", "overflow"};

}  // namespace

QString OverflowText() {
  return Overflow();
}

TdlgRiskBase::TdlgRiskBase(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  Ok->hide();
  Cancel->setText("Close");
  SetDefaultButton(Cancel);
  Calculate = AddAction("Calculate", {.caption = "Calculate (F9)", .shortcut = "F9"});
}

TdlgRiskBase::~TdlgRiskBase() = default;

void TdlgRiskBase::FormCreate() {
  TdlgBaseTE::FormCreate();
  if (!TmdlPositions::Find()) throw ELackOfData("No provider factory found");
}

void TdlgRiskBase::SetContent(const TLayoutItem& content) {
  SetLayout(MinWidth(content, MinWidthInDigits));
}

QString TdlgRiskBase::FirmKey() const {
  return frmFirmBankAcc->FirmKey();
}

QString TdlgRiskBase::BankAccKey() const {
  return frmFirmBankAcc->BankAccKey();
}

QStringList TdlgRiskBase::BankAccCurrencies() const {
  const TmdlPositions* module = TmdlPositions::Find();
  if (!module || !module->Data() || BankAccKey().isEmpty()) return {};
  return module->Data()->GetCurrencyList(FirmKey(), BankAccKey());
}

TPositions* TdlgRiskBase::Risk() const {
  const TmdlPositions* module = TmdlPositions::Find();
  return module ? module->Positions() : nullptr;
}

TUTLProvider& TdlgRiskBase::Provider() {
  const TPositions* risk = Risk();
  if (!risk) throw ELackOfData("The risk tables are not loaded yet");
  if (!fProvider || fProviderOf != risk) {
    fProvider = risk->NewProvider();
    fProviderOf = risk;
  }
  return *fProvider;
}

TRiskOutcome TdlgRiskBase::Compute(const std::function<void()>& work) {
  UserPrompts().SetBusyCursor(true);
  const auto done = [&] {
    if (fProvider) fProvider->DropWealth(BankAccKey());
    UserPrompts().SetBusyCursor(false);
  };
  try {
    work();
    done();
    return roDone;
  } catch (const ELackOfData& error) {
    done();
    TPositions::ShowLackOfDataError(this, error);
    return roLackOfData;
  } catch (const EMathError&) {
    done();
  } catch (const EIntError&) {
    done();
  } catch (...) {
    done();
    throw;
  }
  return roOverflow;
}

QLineEdit* MakeResultEdit(QLineEdit* edit) {
  edit->setReadOnly(true);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return edit;
}

void ShowFigure(QLineEdit* edit, const QString& text, bool grey) {
  SetTextColor(edit, grey ? QColor(0xFF808080) : QColor());
  edit->setText(text);
}

}  // namespace salvent
