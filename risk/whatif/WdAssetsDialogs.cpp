#include "risk/whatif/WdAssetsDialogs.h"

#include <cmath>

#include <QRegularExpression>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/BaseCurrency.h"
#include "platform/Format.h"
#include "platform/FormatSettings.h"
#include "risk/calculator/LackOfData.h"
#include "risk/calculator/Money.h"
#include "risk/positions/PositionsModule.h"
#include "risk/positions/Provider.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText OverflowPrompt{"BaseVT", "OverflowPrompt", "overflow"};
constexpr TText NotAvailable{"BaseVT", "NotAvailable", "n/a"};
constexpr TText InvalidNumber{"BaseVT", "InvalidNumber", "Invalid number entered"};
constexpr TText InvalidNumberHint{
    "BaseVT", "InvalidNumberHint",
    "You should enter no longer than %d-digits non-negative floating point numbers with 2 decimal digits."};
constexpr TText TooLargeValue{"WdAssetsMultipleCurrs", "TooLargeValue",
                              "Required amount in %s should be less then or equal to maximal amount."};
constexpr TText OnlyTwoOfThree{"WdAssetsMultipleCurrs", "OnlyTwoOfThree",
                               "Please, specify required amount for all currencies except one."};
constexpr TText MultipleRemarks{
    "WdAssetsMultipleCurrs", "Remarks",
    "If the value in the \"Available amount\" column is negative you should credit that value in the specified "
    "currency into the clearing system first in order to withdraw required amounts."};
constexpr TText SingleRemarks{
    "WdAssetsSingleCurr", "Remarks",
    "Withdrawal in one currency accordingly reduces the amounts available to the withdraw in others currencies."};

constexpr double FarFuture = 2147483647.0;
/// The integer digits that a typed amount may have.
constexpr int MaxIntegerDigits = 14;
constexpr int MaxAmountLength = 17;
constexpr QRgb NegativeColor = 0xFFFF0000;
constexpr QRgb OverflowColor = 0xFF808080;

void SetUpTree(TTextNodeTree* tree, std::vector<TNodeTreeColumn> columns, bool editable) {
  const int last = static_cast<int>(columns.size()) - 1;
  tree->Header().SetColumns(std::move(columns));
  tree->Header().SetOptions(
      {TNodeTreeHeaderOption::hoAutoResize, TNodeTreeHeaderOption::hoColumnResize, TNodeTreeHeaderOption::hoVisible});
  tree->Header().SetAutoSizeIndex(last);
  TTreeOptions options{TTreeOption::toShowHorzGridLines, TTreeOption::toShowVertGridLines,
                       TTreeOption::toExtendedFocus};
  if (editable) options += TTreeOptions{TTreeOption::toEditable, TTreeOption::toEditReturnMovesDown};
  tree->SetTreeOptions(options);
}

/// A typed amount in the locale's or the English form; none for a text that is no amount of at most 14 digits.
/// Digits with at most two decimals, as the hint of an invalid number says: an exponent or a third decimal is refused
/// rather than read as another amount.
std::optional<double> ConvertPrice(QString text) {
  const QChar separator = FormatSettings().DecimalSeparator;
  text.replace('.', separator).replace(',', separator);
  static const QRegularExpression amount(R"(^\d*(?:[.,]\d{0,2})?$)");
  if (!amount.match(QString(text).replace(separator, '.')).hasMatch()) return std::nullopt;
  bool ok = false;
  const double value = QLocale::c().toDouble(QString(text).replace(separator, '.'), &ok);
  if (!ok || value < 0 || value > MAX_MONEY_VALUE || FormatPrice(value, false).size() > MaxAmountLength) {
    return std::nullopt;
  }
  return FloatToStrFixed(value, 2, false, TFormatSettings::Invariant()).toDouble();
}

TDateTime Today() {
  return std::floor(ShellServices().UlmarManager().SystemDateTime());
}

}  // namespace

void TdlgWdAssetsBase::InitializeColors() {
  SetTextColor(Remarks, InfoFontColor());
  // The remark takes two lines, which its place below the grid must leave it.
  Remarks->setMinimumHeight(2 * Remarks->fontMetrics().lineSpacing() + 2);
}

void TdlgWdAssetsBase::InitializeList() {
  fCurrs.clear();
  for (const QString& asset : BankAccCurrencies()) fCurrs.push_back({.Asset = asset});
  vtCurrs->SetRootNodeCount(static_cast<int>(fCurrs.size()));
  vtCurrs->Invalidate();
}

TRMHandlingParams TdlgWdAssetsBase::ProvisionParams() const {
  TRMHandlingParams params = DefaultHandlingParams;
  params.SkipRiskTransfer = true;
  params.MakeT0Collateral = IncludeT0Collateral->isChecked();
  return params;
}

std::optional<double> TdlgWdAssetsBase::FullCoveredCap(const QString& currency) const {
  const TFullCoveredParams params = Risk()->GatherFullCovered(FirmKey(), BankAccKey(), currency, Today(), FarFuture);
  if (!params.FullCovered || !params.HasRmPosn) return std::nullopt;
  return std::max(params.PlannedCovered1 - params.FullCoveredLimit, 0.0);
}

TdlgWdAssetsMultipleCurrs::TdlgWdAssetsMultipleCurrs(const TTransDialogArgs& args) : TdlgWdAssetsBase(args) {
  SetCaption("Calculation of Assets Withdrawal in Multiple Currencies");
  Remarks->setText(MultipleRemarks());
  SetUpTree(vtCurrs,
            {{.text = "Currency", .width = 100},
             {.text = "Maximal amount", .width = 125, .alignment = Qt::AlignRight},
             {.text = "Required amount", .width = 125, .alignment = Qt::AlignRight},
             {.text = "Available amount", .width = 125, .alignment = Qt::AlignRight}},
            true);
  vtCurrs->OnCreateEditor = [](QWidget* parent, TTreeNode*, int) {
    return CreateNumberCellEditor(parent, MaxAmountLength);
  };
  AttachTree(vtCurrs);
  BindAction(btnCalculate, Calculate);
  BindAction(btnClear, Clear);
  Calculate->OnExecute = [this] { fNeedToCalculate = true; };
  Clear->OnExecute = [this] { ClearExecute(); };
  On(IncludeT0Collateral, &QCheckBox::toggled, [this] { fNeedToUpdateMaximum = true; });
  Remarks->setWordWrap(true);
  SetContent(Column{frmFirmBankAcc, IncludeT0Collateral,
                    Grow(Inside(Withdraw, Column{Required, Grow(MinSize(vtCurrs, 80, 8)), Wrapped(Remarks, 80)})),
                    Buttons{btnCalculate, btnClear, Stretch(), Cancel}});
}

void TdlgWdAssetsMultipleCurrs::BeforeDestruction() {
  vtCurrs->CancelEditNode();
  TdlgWdAssetsBase::BeforeDestruction();
}

void TdlgWdAssetsMultipleCurrs::UpdateActions() {
  TdlgWdAssetsBase::UpdateActions();
  if (BankAccKey() != fBankAcc) {
    fBankAcc = BankAccKey();
    InitializeList();
    fNeedToUpdateMaximum = true;
  }
  Calculate->setEnabled(frmFirmBankAcc->IsReady(true));
  if (fNeedToCalculate && Calculate->isEnabled()) DoCalculate();
  if (fNeedToUpdateMaximum && frmFirmBankAcc->IsReady(false)) {
    UpdateMaximum(true);
    SetDefaultRequired();
  }
}

QString TdlgWdAssetsMultipleCurrs::GetCellText(TTextNodeTree*, TTreeNode* node, int column, bool formatted) {
  const std::size_t index = static_cast<std::size_t>(node->Index());
  if (index >= fCurrs.size()) return {};
  const TCurrency& currency = fCurrs[index];
  switch (column) {
    case 0: return currency.Asset;
    case 1: return FormatPrice(currency.Maximum, formatted);
    case 2: return currency.Specified ? FormatPrice(currency.Required, formatted) : QString();
    case 3:
      if (fOverflow) return OverflowPrompt();
      if (!fCalculated) return {};
      return currency.IsError ? NotAvailable() : FormatPrice(currency.Calced, formatted);
    default: return {};
  }
}

bool TdlgWdAssetsMultipleCurrs::CanEditCell(TTextNodeTree*, TTreeNode* node, int column) {
  return node && column == 2;
}

void TdlgWdAssetsMultipleCurrs::SetCellText(TTextNodeTree*, TTreeNode* node, int column, const QString& text) {
  const std::size_t index = static_cast<std::size_t>(node->Index());
  if (column != 2 || index >= fCurrs.size()) return;
  TCurrency& currency = fCurrs[index];
  if (text.trimmed().isEmpty()) return currency.SetSpecified(false);
  if (const auto value = ConvertPrice(text.trimmed())) return currency.SetRequired(*value);
  MessageDlg(this, InvalidNumber(), mtWarning, {mrClose}, {.contentText = InvalidNumberHint(MaxIntegerDigits)});
  currency.SetRequired(currency.Required);
}

void TdlgWdAssetsMultipleCurrs::ClearExecute() {
  vtCurrs->CancelEditNode();
  fCalculated = false;
  fOverflow = false;
  for (TCurrency& currency : fCurrs) {
    currency.SetSpecified(false);
    currency.SetCalced(0);
  }
  vtCurrs->Invalidate();
}

void TdlgWdAssetsMultipleCurrs::UpdateMaximum(bool discardWealth) {
  fNeedToUpdateMaximum = false;
  fCalculated = false;
  fOverflow = false;
  if (FirmKey().isEmpty() || BankAccKey().isEmpty()) {
    for (TCurrency& currency : fCurrs) currency.SetMaximum(0);
    vtCurrs->Invalidate();
    return;
  }
  TRMHandlingParams params = DefaultHandlingParams;
  params.SkipRiskTransfer = params.SkipIncomeTransfer = params.SkipProfileTransfer = true;
  params.MakeT0Collateral = IncludeT0Collateral->isChecked();
  const TRiskOutcome outcome = Compute([&] {
    TUTLProvider& provider = Provider();
    const TRMWealth& wealth = provider.GetWealth(FirmKey(), BankAccKey());
    for (TCurrency& currency : fCurrs) {
      const TRMWealth::TT0Position t0 =
          wealth.GetT0Position(DefaultRiskAccount, currency.Asset, params, provider.GetDomain());
      double maximum = std::max(t0.SettleBal, t0.Planned);
      if (const auto cap = FullCoveredCap(currency.Asset)) maximum = std::min(*cap, maximum);
      currency.SetMaximum(maximum);
    }
  });
  // Without `discardWealth` the provision search that follows would use the wealth; Compute() has let it go anyway,
  // so that it is read afresh.
  (void)discardWealth;
  if (outcome != roDone) {
    for (TCurrency& currency : fCurrs) currency.SetMaximum(0);
  }
  fOverflow = outcome == roOverflow;
  vtCurrs->Invalidate();
}

void TdlgWdAssetsMultipleCurrs::SetDefaultRequired() {
  for (TCurrency& currency : fCurrs) {
    if (currency.Asset == BASE_CURR) {
      currency.SetSpecified(false);
    } else {
      currency.OfferMaximum();
    }
  }
  vtCurrs->Invalidate();
}

void TdlgWdAssetsMultipleCurrs::DoCalculate() {
  fNeedToCalculate = false;
  vtCurrs->EndEditNode();
  UpdateMaximum(false);
  TCurrency* free = nullptr;
  int specified = 0;
  for (TCurrency& currency : fCurrs) {
    if (!currency.Specified) {
      free = &currency;
      continue;
    }
    ++specified;
    if (currency.Required - std::max(currency.Maximum, 0.0) > 0.005) {
      MessageDlg(this, TooLargeValue(currency.Asset), mtInformation, {mrClose});
      return;
    }
  }
  if (std::ssize(fCurrs) != specified + 1) {
    MessageDlg(this, OnlyTwoOfThree(), mtInformation, {mrClose});
    return;
  }
  double amount = 0;
  bool isError = false;
  if (CalculateProvision(free->Asset, amount, isError)) {
    fCalculated = true;
    for (TCurrency& currency : fCurrs) {
      if (currency.Specified) currency.SetCalced(currency.Required);
    }
    free->SetCalced(std::min(-amount, free->Maximum));
    free->IsError = isError;
  }
  vtCurrs->Invalidate();
}

bool TdlgWdAssetsMultipleCurrs::CalculateProvision(const QString& asset, double& amount, bool& isError) {
  fOverflow = false;
  isError = false;
  amount = 0;
  const TRiskOutcome outcome = Compute([&] {
    TUTLProvider& provider = Provider();
    TRMCalculator calculator = provider.NewCalculator(FirmKey(), BankAccKey(), ProvisionParams());
    for (const TCurrency& currency : fCurrs) {
      if (currency.Asset != asset) {
        TRMOrderHandler::AlterCollateral(calculator, uamAppend, DefaultRiskAccount, currency.Asset, -currency.Required);
      }
    }
    const TRMOrderHandler::TProvision provision = provider.GetHandler().CalculateProvision(calculator, asset);
    isError = !provision.Reached;
    amount = provision.Reached ? provision.Amount : 0;
  });
  fOverflow = outcome == roOverflow;
  if (outcome != roDone) amount = 0;
  return outcome == roDone;
}

TdlgWdAssetsSingleCurr::TdlgWdAssetsSingleCurr(const TTransDialogArgs& args) : TdlgWdAssetsBase(args) {
  SetCaption("Calculation of Assets Withdrawal in Single Currency");
  Remarks->setText(SingleRemarks());
  Remarks->setWordWrap(true);
  SetUpTree(vtCurrs,
            {{.text = "Currency", .width = 110}, {.text = "Amount", .width = 205, .alignment = Qt::AlignRight}}, false);
  AttachTree(vtCurrs);
  BindAction(btnCalculate, Calculate);
  Calculate->OnExecute = [this] { fNeedToCalculate = true; };
  Clear->setVisible(false);
  On(IncludeT0Collateral, &QCheckBox::toggled, [this] { fNeedToCalculate = true; });
  SetContent(Column{frmFirmBankAcc, IncludeT0Collateral, Available, Grow(MinSize(vtCurrs, 50, 8)), Wrapped(Remarks, 50),
                    Buttons{btnCalculate, Stretch(), Cancel}});
}

void TdlgWdAssetsSingleCurr::UpdateActions() {
  TdlgWdAssetsBase::UpdateActions();
  if (BankAccKey() != fBankAcc) {
    fBankAcc = BankAccKey();
    InitializeList();
    fNeedToCalculate = true;
  }
  Calculate->setEnabled(frmFirmBankAcc->IsReady(true));
  if (fNeedToCalculate && Calculate->isEnabled()) CalculateMaximum();
}

QString TdlgWdAssetsSingleCurr::GetCellText(TTextNodeTree*, TTreeNode* node, int column, bool formatted) {
  const std::size_t index = static_cast<std::size_t>(node->Index());
  if (index >= fCurrs.size()) return {};
  const TCurrency& currency = fCurrs[index];
  if (column == 0) return currency.Asset;
  if (fOverflow) return OverflowPrompt();
  return currency.IsError ? NotAvailable() : FormatPrice(currency.Maximum, formatted);
}

void TdlgWdAssetsSingleCurr::CalculateMaximum() {
  fNeedToCalculate = false;
  fOverflow = false;
  std::vector<double> results(fCurrs.size(), 0);
  const TRiskOutcome outcome = Compute([&] {
    TUTLProvider& provider = Provider();
    // Each search takes back what it tried, so every currency is worked out as if withdrawn alone.
    const TRMCalculator calculator = provider.NewCalculator(FirmKey(), BankAccKey(), ProvisionParams());
    for (std::size_t index = 0; index < fCurrs.size(); ++index) {
      const TRMOrderHandler::TProvision provision =
          provider.GetHandler().CalculateProvision(calculator, fCurrs[index].Asset);
      double result = provision.Reached ? -provision.Amount : MAX_MONEY_VALUE;
      if (const auto cap = FullCoveredCap(fCurrs[index].Asset)) result = std::min(*cap, result);
      results[index] = result;
    }
  });
  if (outcome != roDone) std::ranges::fill(results, 0.0);
  fOverflow = outcome == roOverflow;
  for (std::size_t index = 0; index < fCurrs.size(); ++index) {
    if (results[index] == MAX_MONEY_VALUE) {
      fCurrs[index].Maximum = 0;
      fCurrs[index].IsError = true;
    } else {
      fCurrs[index].SetMaximum(results[index]);
    }
  }
  vtCurrs->Invalidate();
}

TdlgPosByCurr::TdlgPosByCurr(const TTransDialogArgs& args) : TdlgBaseVT(args) {
  SetCaption("Positions by Currencies");
  SetUpTree(
      vtPos,
      {{.text = "Currency", .width = 100}, {.text = "Current position", .width = 205, .alignment = Qt::AlignRight}},
      false);
  vtPos->OnPaintText = [this](TTreeNode* node, int column, QColor& color, QFont&) {
    const std::size_t index = static_cast<std::size_t>(node->Index());
    if (column != 1 || index >= fPositions.size()) return;
    if (fOverflow) {
      color = QColor(OverflowColor);
    } else if (fPositions[index].Current < -0.005) {
      color = QColor(NegativeColor);
    }
  };
  AttachTree(vtPos);
  BindAction(btnCalculate, Calculate);
  Calculate->OnExecute = [this] { CalculatePositions(); };
  Clear->setVisible(false);
  SetContent(Column{frmFirmBankAcc, Available, Grow(MinSize(vtPos, 40, 8)), Buttons{btnCalculate, Stretch(), Cancel}});
}

void TdlgPosByCurr::UpdateActions() {
  TdlgBaseVT::UpdateActions();
  if (BankAccKey() != fBankAcc) {
    fBankAcc = BankAccKey();
    InitializeList();
    fNeedToCalculate = true;
  }
  Calculate->setEnabled(frmFirmBankAcc->IsReady(true));
  if (fNeedToCalculate && Calculate->isEnabled()) CalculatePositions();
}

void TdlgPosByCurr::InitializeList() {
  fPositions.clear();
  for (const QString& asset : BankAccCurrencies()) fPositions.push_back({.Asset = asset});
  vtPos->SetRootNodeCount(static_cast<int>(fPositions.size()));
  vtPos->Invalidate();
}

QString TdlgPosByCurr::GetCellText(TTextNodeTree*, TTreeNode* node, int column, bool formatted) {
  const std::size_t index = static_cast<std::size_t>(node->Index());
  if (index >= fPositions.size()) return {};
  if (column == 0) return fPositions[index].Asset;
  return fOverflow ? OverflowPrompt() : FormatPrice(fPositions[index].Current, formatted);
}

void TdlgPosByCurr::CalculatePositions() {
  fNeedToCalculate = false;
  fOverflow = false;
  const TRiskOutcome outcome = Compute([&] {
    const std::map<QString, double> netto = Provider().GetWealth(FirmKey(), BankAccKey()).CollectNetto();
    for (TCustomPosition& position : fPositions) {
      // A currency that is no longer held shows 0, not the figure of the last calculation.
      const auto held = netto.find(position.Asset);
      position.Current = held != netto.end() ? held->second : 0;
    }
  });
  fOverflow = outcome == roOverflow;
  vtPos->Invalidate();
}

}  // namespace salvent
