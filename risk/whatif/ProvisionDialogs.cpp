#include "risk/whatif/ProvisionDialogs.h"

#include <algorithm>

#include <QFileInfo>

#include "engine/import/VynUlmarImporter.h"
#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "risk/calculator/Money.h"
#include "risk/positions/Positions.h"
#include "risk/positions/PositionsModule.h"
#include "risk/positions/Provider.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr TText LoadHint{"RiskChangeProvision", "LoadHint", "risk-parameters"};
constexpr TText ErrorHint{"RiskChangeProvision", "ErrorHint", "Value \"%s\" should be in range 0..100%%"};
constexpr TText FileRefused{"RiskChangeProvision", "FileRefused", "No discount of the file \"%s\" could be loaded"};
constexpr TText UnknownAsset{"RiskChangeProvision", "UnknownAsset", "The exchange knows no asset \"%s\""};
constexpr TText MissingColumn{"RiskChangeProvision", "MissingColumn", "The file has no column %s."};
constexpr TText FileLayout{"RiskChangeProvision", "FileLayout",
                           "The first line of the file names the columns ASSET, DISCOUNT1, DISCOUNT2 and DISCOUNT3, "
                           "separated by \"%s\" or by tabs, and each line after it gives an asset and its three "
                           "discounts in percent, from 0 to 100."};

/// The table that a loaded file of risk parameters goes into.
constexpr char CustomRiskParams[] = "SYS_CUSTOMRISKPARAMS";
const char* const Discounts[] = {"DISCOUNT1", "DISCOUNT2", "DISCOUNT3"};
const char* const FileColumns[] = {"ASSET", "DISCOUNT1", "DISCOUNT2", "DISCOUNT3"};

TLayoutItem ButtonRow(QPushButton* calculate, QPushButton* close) {
  return Buttons{calculate, Stretch(), close};
}

}  // namespace

TdlgTOMProvision::TdlgTOMProvision(const TTransDialogArgs& args) : TdlgRiskBase(args) {
  SetCaption("TOM provision");
  BindAction(btnCalculate, Calculate);
  Calculate->OnExecute = [this] { CalculatePositions(); };
  SetContent(Column{frmFirmBankAcc, Field(TOM, Width(lbTOM, 20)), ButtonRow(btnCalculate, Cancel)});
}

void TdlgTOMProvision::UpdateActions() {
  TdlgRiskBase::UpdateActions();
  const bool ready = frmFirmBankAcc->IsReady(true);
  if (BankAccKey() != fBankAcc) {
    fBankAcc = BankAccKey();
    fNeedToCalculate = true;
  }
  Calculate->setEnabled(ready);
  if (!ready) {
    ShowFigure(lbTOM, {}, true);
  } else if (fNeedToCalculate) {
    CalculatePositions();
  }
}

void TdlgTOMProvision::CalculatePositions() {
  fNeedToCalculate = false;
  fOverflow = false;
  TRMHandlingParams params = DefaultHandlingParams;
  // Only what settles from tomorrow on counts, and none of the collateral.
  params.IgnoreCollateral = true;
  params.DealsSinceDate = 1;
  double value = 0;
  const TRiskOutcome outcome = Compute([&] {
    const TRMCalculator calculator = Provider().NewCalculator(FirmKey(), BankAccKey(), params);
    value = calculator.Calculate();
  });
  if (outcome == roDone) ShowFigure(lbTOM, MoneyToDisplayStr(value, true, 2), false);
  fOverflow = outcome == roOverflow;
  if (fOverflow) ShowFigure(lbTOM, OverflowText(), true);
}

TdlgRiskChangeProvision::TdlgRiskChangeProvision(const TTransDialogArgs& args) : TdlgRiskBase(args) {
  SetCaption("Collateral after Risk-parameters Change");
  edFileName->setReadOnly(true);
  OpenDialog->Title = "Load Risk-parameters";
  OpenDialog->Filter = "CSV (comma-separated) (*.csv)|*.csv";
  OpenDialog->DefaultExt = "csv";
  BindAction(btnCalculate, Calculate);
  Calculate->OnExecute = [this] { DoCalculate(); };
  WhenClicked(BrowseFile, [this] {
    OpenDialog->PopupParent = this;
    if (OpenDialog->Execute()) LoadFromFile(OpenDialog->FileName);
  });
  SetContent(Column{frmFirmBankAcc, Field(FileName, salvent::Row{Grow(Width(edFileName, 30)), BrowseFile}),
                    Field(Provision, Width(lbProvision, 20)), ButtonRow(btnCalculate, Cancel)});
}

void TdlgRiskChangeProvision::FormCreate() {
  TdlgRiskBase::FormCreate();
  fCustomRiskParams = Store()->Tables().Find(CustomRiskParams);
  sNotLoaded = edFileName->text();
  sNotCalculated = lbProvision->text();
  ShowFigure(edFileName, sNotLoaded, true);
  ShowFigure(lbProvision, sNotCalculated, true);
}

void TdlgRiskChangeProvision::UpdateActions() {
  TdlgRiskBase::UpdateActions();
  if (BankAccKey() != fBankAcc) {
    fBankAcc = BankAccKey();
    fNeedToCalculate = true;
  }
  const bool ready = frmFirmBankAcc->IsReady(true) && fRiskParamsLoaded;
  Calculate->setEnabled(ready);
  if (!ready) {
    ShowFigure(lbProvision, fRiskParamsLoaded ? QString() : sNotCalculated, true);
  } else if (fNeedToCalculate) {
    DoCalculate();
  }
}

void TdlgRiskChangeProvision::LoadFromFile(const QString& fileName) {
  if (!fCustomRiskParams) throw ELackOfData(QString("%1 table not found").arg(CustomRiskParams));
  // A row is taken only for an asset that the calculation will find: one that the exchange doesn't know would change
  // nothing, and the collateral would stand under the file's name without its discount.
  fKnownAssets.clear();
  const TRiskOutcome known = Compute([this] {
    const TPositions* risk = Risk();
    if (!risk) throw ELackOfData("The risk tables are not loaded yet");
    const auto provider = risk->NewProvider();
    for (const TRMAsset& asset : provider->GetDomain().Assets.Items()) fKnownAssets.insert(asset.Asset);
  });
  if (known != roDone) {
    fRiskParamsLoaded = false;
    fCustomRiskParams->Clear();
    ShowFigure(edFileName, sNotLoaded, true);
    return;
  }
  UserPrompts().SetBusyCursor(true);
  QString failure;
  try {
    TVynUlmarImporter importer(fCustomRiskParams, nullptr);
    fCustomRiskParams->Clear();
    importer.LoadFromFile(this, fileName, LoadHint(), mktAnything, imNormal, {ioRaiseErrors}, this);
  } catch (const EImportFileError& error) {
    failure = error.Message();
  } catch (...) {
    UserPrompts().SetBusyCursor(false);
    throw;
  }
  UserPrompts().SetBusyCursor(false);
  // A file of which no row loads would leave the collateral as it is, under the file's name.
  fRiskParamsLoaded = failure.isNull() && !fCustomRiskParams->Records().IsEmpty();
  if (fRiskParamsLoaded) {
    fNeedToCalculate = true;
    ShowFigure(edFileName, fileName, false);
    edFileName->setCursorPosition(static_cast<int>(fileName.size()));
    return;
  }
  fCustomRiskParams->Clear();
  ShowFigure(edFileName, sNotLoaded, true);
  const QString layout = FileLayout(QString(RegionalFormatSettings().ListSeparator));
  UserPrompts().Show({.kind = mtError,
                      .message = FileRefused(QFileInfo(fileName).fileName()),
                      .content = failure.isEmpty() ? layout : failure + "\n\n" + layout,
                      .parent = this});
}

void TdlgRiskChangeProvision::BeforeLoading(const TImportColumns& columns) {
  for (const char* name : FileColumns) {
    if (std::ranges::none_of(columns,
                             [&](const TImportColumn& item) { return item.Column && SameText(item.Id, name); }))
      throw EImportFileError(MissingColumn(QString(name)));
  }
}

void TdlgRiskChangeProvision::RecordLoaded(TVynRecord* row) {
  if (const QString asset = row->AsString("ASSET"); !fKnownAssets.contains(asset)) throw Exception(UnknownAsset(asset));
  for (const char* name : Discounts) {
    const TVynColumn* column = row->Table()->Columns().GetName(name);
    if (row->GetIsNullC(column) || row->AsDouble(column) < 0 || row->AsDouble(column) > 100) {
      throw Exception(ErrorHint(column->DisplayLabel()));
    }
  }
}

void TdlgRiskChangeProvision::DoCalculate() {
  fNeedToCalculate = false;
  double value = 0;
  const TRiskOutcome outcome = Compute([&] {
    TPositions* risk = Risk();
    if (!risk) throw ELackOfData("The risk tables are not loaded yet");
    // A provider of its own, since the discounts change its domain.
    const auto provider = risk->NewProvider();
    TRMDomain& domain = provider->CustomizeDomain();
    for (const TVynRecord* row : fCustomRiskParams->Records()) {
      TRMAsset* asset = domain.Assets.Find(row->AsString("ASSET"));
      if (!asset) continue;
      for (int level = 1; level <= 3; ++level) {
        asset->PriceRanges.Update(level, row->AsDouble(Discounts[level - 1]), false);
      }
    }
    value = provider->NewCalculator(FirmKey(), BankAccKey()).Calculate();
  });
  if (outcome == roDone) ShowFigure(lbProvision, MoneyToDisplayStr(value, true, 2), false);
  if (outcome == roOverflow) ShowFigure(lbProvision, OverflowText(), true);
}

void TfrBrowsePosBySettle::SetViewID(std::int64_t id) {
  TfrBaseBrowse::SetViewID(id);
  const TmdlPositions* module = TmdlPositions::Find();
  TPositionLoader* loader = module ? module->GetPositionLoader() : nullptr;
  IVynBrowseContext* context = GetBrowseContext();
  const QString firm = context ? VarToStr(context->GetParams().Get("FIRMID")) : QString();
  fRmPosnFuture = loader ? loader->LoadPositions(firm, true) : nullptr;
}

}  // namespace salvent
