#include "risk/whatif/DisplayUTL.h"

#include <QBuffer>
#include <QSaveFile>

#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "platform/FormatSettings.h"
#include "risk/calculator/Calculator.h"
#include "risk/calculator/Money.h"
#include "risk/calculator/domain/Domain.h"
#include "risk/calculator/portfolio/Scenarios.h"
#include "risk/positions/Positions.h"
#include "risk/positions/Provider.h"
#include "store/export/VynTextExporter.h"
#include "store/tables/VynRecord.h"
#include "store/views/VynView.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/controls/grid/GridPainter.h"
#include "ui/framework/forms/DialogPositions.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {
namespace {

constexpr char DisplaySection[] = "RMDisplaySet";
constexpr TText TotalRow{"RMDisplaySet", "Total", "<Total>"};
constexpr TText OverallRow{"RMDisplaySet", "Overall", "<Overall>"};
constexpr char DefaultAccount[] = "DEFAULT";
/// The light grey of the total rows.
constexpr QRgb TotalFill = 0xFFF5F5F5;

struct TColumnInfo {
  const char* name;
  const char* label;
  int length;  ///< 0 for an amount of two decimals.
};

const TColumnInfo AssetColumns[] = {{"ASSET.TEXT", "Asset", 30},
                                    {"ASSET", "Asset ID", 12},
                                    {"ACCOUNT", "Account", 12},
                                    {"BALANCE", "Balance", 0},
                                    {"PROFILES", "Profiles", 0},
                                    {"POSITION", "Trades total", 0},
                                    {"TRANSFER", "Transfers", 0},
                                    {"ASSETVALUE", "Collateral value", 0},
                                    {"ESTIMATION", "Portfolio value", 0},
                                    {"MARKETRISK", "Market risk", 0},
                                    {"PERCENTRISK", "Percent risk", 0},
                                    {"EFF_MKT_RATE", "Eff. market risk rate, %", 0},
                                    {"EFFECT", "UL effect", 0}};
const TColumnInfo GroupColumns[] = {{"GROUP.TEXT", "Group", 30},
                                    {"GROUP", "Group ID", 12},
                                    {"ACCOUNT", "Account", 12},
                                    {"RATE", "Rate, %", 0},
                                    {"DISCOUNT", "Discount", 0}};
const TColumnInfo ExtraColumns[] = {{"CODE", "Code", 8}, {"VALUE", "Value", 0}};

std::unique_ptr<TVynTable> MakeTable(const char* name, std::span<const TColumnInfo> columns) {
  auto table = std::make_unique<TVynTable>(name);
  for (const TColumnInfo& info : columns) {
    TVynColumn* column = table->Columns().Add(info.name, info.length > 0 ? dtAnsiString : dtFixed);
    if (info.length > 0) {
      column->SetLength(info.length);
    } else {
      column->SetDecimals(2);
    }
    column->SetDisplayLabel(Translate(DisplaySection, info.name, info.label));
  }
  return table;
}

/// Appends a row of the named values; an amount goes in with two decimals, rounded half to even.
void Append(TVynTable& table, std::initializer_list<std::pair<const char*, Variant>> values,
            TVynRecordFlags flags = {}) {
  auto row = table.NewRow();
  for (const auto& [name, value] : values) {
    const TVynColumn* column = table.Columns().GetName(name);
    row->SetDataC(column, value.Type() == varDouble ? Variant(ToFixed(value.ToDouble(), 2)) : value);
  }
  if (!flags.IsEmpty()) row->SetRowFlags(flags);
  table.Records().Add(std::move(row));
}

/// A risk is shown as what it takes away; none is 0, not minus 0.
double Taken(double risk) {
  return risk == 0 ? 0 : -std::abs(risk);
}

QString AccountOf(const QString& account) {
  return account == DefaultAccount ? QString() : account;
}

/// A code that begins with the digit 0 keeps its zeros when a spreadsheet opens the file.
QString Protected(const QString& code) {
  return code.startsWith('0') ? "'" + code : code;
}

}  // namespace

TRMDisplaySet::TRMDisplaySet(TRMCalculator& calculator, const TAssetsTable& assets)
    : fAssetsTable(assets),
      fAssets(MakeTable("ASSETS", AssetColumns)),
      fGroups(MakeTable("GROUPS", GroupColumns)),
      fExtras(MakeTable("EXTRAS", ExtraColumns)) {
  std::vector<QString> accounts;
  for (const auto& [name, account] : calculator.ListAccounts()) accounts.push_back(name);
  if (std::ranges::count(accounts, QString(DefaultAccount))) FillAccount(calculator, DefaultAccount);
  for (const QString& account : accounts) {
    if (account != DefaultAccount) FillAccount(calculator, account);
  }
  if (accounts.size() > 1) {
    if (!fAssets->Records().IsEmpty()) Append(*fAssets, {{"ASSET.TEXT", OverallRow()}, {"EFFECT", fTotalAssets}});
    if (!fGroups->Records().IsEmpty()) Append(*fGroups, {{"GROUP.TEXT", OverallRow()}, {"DISCOUNT", fTotalGroups}});
  }
  for (const auto& [name, value] : calculator.ExtraEffects()) {
    Append(*fExtras, {{"CODE", name}, {"VALUE", value}});
    fTotalExtras += value;
  }
  if (!fExtras->Records().IsEmpty()) {
    Append(*fExtras, {{"CODE", TotalRow()}, {"VALUE", fTotalExtras}}, rfHighlight);
  }
  fTotal = (fTotalGroups + fTotalAssets) + fTotalExtras;
}

TRMDisplaySet::~TRMDisplaySet() {
  fExtras.reset();
  fGroups.reset();
  fAssets.reset();
}

QString TRMDisplaySet::AssetName(const QString& code) const {
  const TVynRecord* row = fAssetsTable.Exists() && fAssetsTable.cName ? fAssetsTable.Find(code) : nullptr;
  return row ? row->AsString(fAssetsTable.cName) : code;
}

void TRMDisplaySet::FillAccount(TRMCalculator& calculator, const QString& name) {
  const TRMWealth::TAccount empty;
  const TRMWealth::TAccount& holdings = calculator.Wealth() ? calculator.Wealth()->GetAccount(name) : empty;
  TRMAccount& account = calculator.GetAccount(name);
  const QString shown = AccountOf(name);
  double assetTotal = 0;
  double groupTotal = 0;
  int groupRows = 0;
  bool ringSpreadPossible = true;
  for (const auto& [code, asset] : holdings) {
    TRMCompound& compound = account.GetCompound(code);
    const TRMPosition& position = compound.GetPosition(code);
    const TRMPosition::TState state = position.GetState(0);
    const TRMAsset* basis = calculator.Domain().Assets.Find(code);
    const double value = basis ? basis->ComputeValue(0, state.FixedAsset + state.TotalUnits.Total(), 1.0) : 0;
    const double effect =
        state.AssetValue + position.GetUnitsValue() - std::abs(state.MarketRisk) - std::abs(state.PercentRisk);
    assetTotal += effect;
    Append(*fAssets, {{"ASSET.TEXT", AssetName(code)},
                      {"ASSET", code},
                      {"ACCOUNT", shown},
                      {"BALANCE", asset.TotalDeposit(wctRegular)},
                      {"PROFILES", asset.TotalDeposit(wctProfile)},
                      {"TRANSFER", asset.TotalDeposit(wctIncome)},
                      {"POSITION", asset.TotalCurrent(0, true)},
                      {"ASSETVALUE", state.AssetValue},
                      {"ESTIMATION", position.GetUnitsValue()},
                      {"MARKETRISK", Taken(state.MarketRisk)},
                      {"PERCENTRISK", Taken(state.PercentRisk)},
                      {"EFF_MKT_RATE", value != 0 ? Variant(std::abs(state.MarketRisk / value) * 100) : Variant()},
                      {"EFFECT", effect}});
    const double ringSpread = compound.GetState(0).RingSpread;
    if (ringSpreadPossible && std::ranges::count(ComplexAssets, code.toStdString()) && ringSpread != 0) {
      Append(*fGroups, {{"GROUP.TEXT", AssetName("EURUSD")},
                        {"GROUP", "EURUSD"},
                        {"ACCOUNT", shown},
                        {"RATE", compound.GetRatio() * 50},
                        {"DISCOUNT", ringSpread}});
      groupTotal += ringSpread;
      ++groupRows;
      ringSpreadPossible = false;
    }
  }
  if (!holdings.empty()) Append(*fAssets, {{"ASSET.TEXT", TotalRow()}, {"ACCOUNT", shown}, {"EFFECT", assetTotal}});
  for (const auto& [group, discount] : account.ListDiscounts()) {
    Append(*fGroups, {{"GROUP.TEXT", AssetName(group)},
                      {"GROUP", group},
                      {"ACCOUNT", shown},
                      {"RATE", discount.Ratio * 50},
                      {"DISCOUNT", discount.Discount()}});
    groupTotal += discount.Discount();
    ++groupRows;
  }
  if (groupRows > 0) Append(*fGroups, {{"GROUP.TEXT", TotalRow()}, {"ACCOUNT", shown}, {"DISCOUNT", groupTotal}});
  fTotalAssets += assetTotal;
  fTotalGroups += groupTotal;
}

TdlgDisplayUTL::TdlgDisplayUTL(const TTransDialogArgs& args) : TdlgRiskBase(args) {
  SetCaption("Single Limit Components");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  SetWidthLimit(DialogWidthLimit);
  BindAction(btnCalculate, Calculate);
  Calculate->OnExecute = [this] { fIsDirty = true; };
  SaveToFile = AddAction("SaveToFile", {.caption = "Save All to File..."}, [this] { SaveToFileExecute(); });
  BindAction(btnSave, SaveToFile);
  SaveDialog->Title = "Save Calculation";
  SaveDialog->Filter = "CSV (comma-separated) (*.csv)|*.csv|Text files (tab-separated) (*.txt)|*.txt";
  SaveDialog->DefaultExt = "txt";
  for (const auto& [grid, name] :
       {std::pair{grAssets, "CopyAssets"}, {grGroups, "CopyGroups"}, {grExtras, "CopyExtras"}}) {
    // Each grid copies itself whole, with its header.
    TAction* copy = AddAction(name, {.caption = "&Copy", .shortcut = "Ctrl+C"}, [grid] {
      if (grid->View()) grid->CopyToClipboard(true, true);
    });
    copy->setShortcutContext(Qt::WidgetShortcut);
    grid->addAction(copy);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->SetOptions({tgoColLines, tgoRowLines, tgoHideFocus, tgoColRibbon});
    // Captions of several words take lines rather than the room of the amounts.
    grid->SetHeaderOptions({thoVisible, thoWordWrap});
    grid->OnFormatCell = [grid](TCellCanvas& canvas, QRect&, QPoint cell, TKelmaDrawStates) {
      const TVynRecord* row = grid->RecordAt(cell.y());
      if (!row) return;
      const TVynColumn* code = row->Table()->Columns().Find(row->Table()->Name() == "GROUPS" ? "GROUP" : "ASSET");
      const bool total = code ? row->GetIsNullC(code) : row->RowFlags().Has(rfHighlight);
      if (total) canvas.Fill = TotalFill;
    };
  }
  Extras->hide();
  grExtras->hide();
  // On a laptop at 200%, where an administrator has the firm to choose as well, the grids keep a header and two rows.
  constexpr int FewestLines = 4;
  SetContent(Column{frmFirmBankAcc, Assets, Grow(MinSize(grAssets, 134, 11, FewestLines)),
                    salvent::Row{Grow(Column{Groups, MinSize(grGroups, 60, 5, FewestLines)}),
                                 Column{Extras, MinSize(grExtras, 40, 5, FewestLines)}},
                    Field(Total, Width(edTotal, 20)), Buttons{btnSave, Stretch(), btnCalculate, Cancel}});
}

TdlgDisplayUTL::~TdlgDisplayUTL() = default;

void TdlgDisplayUTL::BeforeDestruction() {
  if (grAssets->View()) SaveGrids();
  for (TVynGrid* grid : {grAssets, grGroups, grExtras}) grid->SetView(nullptr);
  fDisplaySet.reset();
  TdlgRiskBase::BeforeDestruction();
}

void TdlgDisplayUTL::UpdateActions() {
  TdlgRiskBase::UpdateActions();
  if (BankAccKey() != fBankAcc) {
    fBankAcc = BankAccKey();
    fIsDirty = true;
  }
  const bool ready = frmFirmBankAcc->IsReady(true);
  Calculate->setEnabled(ready);
  if (fIsDirty && ready) Populate();
  SaveToFile->setEnabled(ready && !fIsDirty && fDisplaySet);
}

void TdlgDisplayUTL::Populate() {
  fIsDirty = false;
  if (grAssets->View()) SaveGrids();
  for (TVynGrid* grid : {grAssets, grGroups, grExtras}) grid->SetView(nullptr);
  fDisplaySet.reset();
  edTotal->clear();
  Compute([&] {
    TRMHandlingParams params = DefaultHandlingParams;
    params.IgnoreOrders = true;
    TRMCalculator calculator = Provider().NewCalculator(FirmKey(), BankAccKey(), params);
    calculator.Calculate();
    fDisplaySet = std::make_unique<TRMDisplaySet>(calculator, Risk()->Tables().Assets);
  });
  if (!fDisplaySet) return;
  grAssets->SetView(fDisplaySet->Assets().GetDefaultView(true));
  grGroups->SetView(fDisplaySet->Groups().GetDefaultView(true));
  const bool extras = !fDisplaySet->Extras().Records().IsEmpty();
  grExtras->SetView(extras ? fDisplaySet->Extras().GetDefaultView(true) : nullptr);
  Extras->setVisible(extras);
  grExtras->setVisible(extras);
  for (TVynGrid* grid : {grAssets, grGroups, grExtras}) grid->OptimizeColumns();
  LoadGrids();
  edTotal->setText(FixedToStr(ToFixed(fDisplaySet->Total(), 2), FormatSettings(), true, 2));
}

void TdlgDisplayUTL::SaveGrids() const {
  const TXmlNode node = DialogLayoutNode(*this, true);
  for (const auto& [grid, name] : GridNodes()) {
    const TXmlNode list = node.EnsureChild(name);
    list.RemoveAllChildren();
    for (const TVynGridColumn* column : grid->Columns().Items()) {
      if (!column->Visible()) continue;
      const TXmlNode element = list.AppendElement("Column");
      element.SetAttr("Name", column->Mapping());
      if (column->Options().Has(tcoFixed)) element.SetBoolAttr("Fixed", true);
      if (column->CustomWidth()) element.SetIntAttr("Width", column->Width());
    }
  }
}

void TdlgDisplayUTL::LoadGrids() {
  const TXmlNode node = DialogLayoutNode(*this, false);
  if (!node) return;
  for (const auto& [grid, name] : GridNodes()) {
    const std::vector<TXmlNode> listed = node.Child(name).Children("Column");
    if (listed.empty()) continue;
    grid->BatchLayout([&] {
      for (TVynGridColumn* column : grid->Columns().Items())
        column->SetOptions({tcoVisible, tcoResizable, tcoClickable, tcoDraggable});
      // Columns that the list doesn't name keep their order behind those it does.
      int place = 0;
      for (const TXmlNode& element : listed) {
        TVynGridColumn* column = grid->Columns().Find(element.GetAttr("Name"));
        if (!column || column->Index() < place) continue;
        column->SetIndex(place++);
        if (element.GetBoolAttr("Fixed")) column->SetOptions(column->Options() + tcoFixed);
        column->SetWidth(element.GetIntAttr("Width"));
      }
    });
  }
}

void TdlgDisplayUTL::SaveToFileExecute() {
  SaveDialog->FileName = QString("UTSL_%1_%2").arg(FirmKey(), BankAccKey());
  SaveDialog->PopupParent = this;
  if (SaveDialog->Execute()) SaveTo(SaveDialog->FileName, SaveDialog->FilterIndex() == 1);
}

void TdlgDisplayUTL::SaveTo(const QString& fileName, bool csv) const {
  if (!fDisplaySet) return;
  const QChar delimiter = csv ? RegionalFormatSettings().ListSeparator : QChar(u'\t');
  UserPrompts().SetBusyCursor(true);
  const auto restore = qScopeGuard([] { UserPrompts().SetBusyCursor(false); });
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) throw Exception(QString("Cannot create file %1").arg(fileName));
  const auto line = [&](const QString& text) { file.write((text + '\n').toLocal8Bit()); };
  line(frmFirmBankAcc->FirmLabel()->text() + delimiter + Protected(FirmKey()));
  line(frmFirmBankAcc->BankAccLabel()->text() + delimiter + Protected(BankAccKey()));
  line({});
  for (const auto& [label, grid] : {std::pair{Assets, grAssets}, {Groups, grGroups}, {Extras, grExtras}}) {
    if (!grid->View()) continue;
    line(label->text());
    TVynTextExporter exporter(grid->View());
    exporter.SetDelimiter(delimiter);
    exporter.SetPrettyNames(true);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    exporter.SaveToStream(buffer);
    file.write(buffer.data());
    line({});
  }
  line(Total->text() + delimiter + FixedToStr(ToFixed(fDisplaySet->Total(), 2), RegionalFormatSettings(), false, 2));
  if (!file.commit()) throw Exception(QString("Cannot write file %1").arg(fileName));
}

}  // namespace salvent
