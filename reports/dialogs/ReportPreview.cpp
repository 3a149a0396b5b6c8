#include "reports/dialogs/ReportPreview.h"

#include <QLayout>
#include <QScreen>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "reports/dialogs/ReportDialog.h"
#include "reports/module/ReportRules.h"
#include "reports/module/ReportsModule.h"
#include "risk/positions/PositionTables.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {
namespace {

constexpr TText PositionsLabel{"TransReport", "lbPositions.Caption", "Positions:"};
constexpr TText HoldingsLabel{"TransReport", "lbHoldings.Caption", "Holdings:"};
constexpr TText PositionsBreachText{"TransReport", "PositionsBreach.Caption",
                                    "(not enough assets for %d %[position;positions])"};
constexpr TText HoldingsBreachText{"TransReport", "HoldingsBreach.Caption",
                                   "(not enough assets for %d %[position;positions])"};
constexpr TText TooManyTrades{"TransReport", "AddonsText.Caption",
                              "Too many unsettled trades selected. Can't show position changes for more then %.0n "
                              "trades."};
constexpr TText NettoCaption{"TransReport", "BANKACCNETTO.Caption", "Net balance"};
constexpr TText ExpectedPosCaption{"TransReport", "EXPECTEDPOS.Caption", "Expected planned position"};
constexpr TText ExpectedSettleCaption{"TransReport", "EXPECTEDSETTLE.Caption", "Expected settled position"};
constexpr TText ExpectedBalCaption{"TransReport", "EXPECTEDBAL.Caption", "Expected control position"};

constexpr QRgb ShortageColor = 0xFFD93600;
constexpr char PositionsCopied[] = "BANKACCID,CURRCODE,MAXLIMIT";
constexpr char HoldingsCopied[] = "BANKACCID,ACCOUNT,DEPACCID,FIRMUSE,FIRMUSEFLAG.TEXT,SECCODE,SECCODE.TEXT,LIMITSELL";
/// The groups of the money positions that trades settle in.
constexpr char SameDayGroup[] = "T";
constexpr char LaterGroup[] = "Y";
constexpr std::pair<const char*, const char*> GroupBanks[] = {{SameDayGroup, BANKID_T0}, {LaterGroup, BANKID_Tp}};

/// A column of the preview's own, captioned and described as the translation has it.
TVynColumn* AddColumn(TVynTable& table, const TText& caption, TVynDataType type) {
  TVynColumn* column = table.Columns().Add(QString(caption.name).section(u'.', 0, 0), type);
  if (type == dtDouble) column->SetDecimals(2);
  column->SetDisplayLabel(caption());
  column->SetDescription(Translate(caption.section, column->Name() + ".Description", {}));
  return column;
}

/// The grid column takes the caption and hint of the source column, where both are there.
void ChangeColumnLabels(TVynGrid* grid, const QString& name, const TVynColumn* source) {
  TVynGridColumn* column = grid->Columns().Find(name);
  if (!column || !source) return;
  column->SetCaption(source->DisplayLabel());
  column->SetHint(source->Description());
}

void AddGridColumns(TVynGrid* grid, std::initializer_list<std::pair<const char*, int>> columns) {
  grid->SetOptions({tgoColLines, tgoRowLines, tgoHideFocus, tgoRowHilight, tgoColRibbon});
  // The long captions of the expected positions take lines rather than the room of the numbers.
  grid->SetHeaderOptions({thoVisible, thoWordWrap});
  for (const auto& [mapping, width] : columns) grid->Columns().Add(mapping)->SetWidth(width);
}

/// Widens the columns that their texts need, and never narrows one, so that the grid keeps still as trades are checked;
/// where the dialog has no room for all of them, the grid scrolls. A number column has room for tens of millions at
/// least.
void WidenColumns(TVynGrid* grid) {
  const int number =
      grid->fontMetrics().horizontalAdvance("-99,999,999.99") + 2 * grid->fontMetrics().averageCharWidth();
  grid->BatchLayout([&] {
    for (TVynGridColumn* column : grid->Columns().Items()) {
      if (!column->Visible()) continue;
      const TVynColumn* bound = column->Binding();
      const int least = bound && VynNumericTypes.Has(bound->DataType()) ? number : 0;
      column->SetWidth(std::max({column->Width(), column->OptimalWidth(0), least}));
    }
  });
}

/// Widens the column to the texts of the source column's table, where the column shows text: the rows that trades
/// bring into the preview later find their room there. A large table gives an even sample of its rows, the same
/// whatever the machine's speed, so that the dialog opens promptly and alike on every machine.
void KeepRoomForTexts(TVynGridColumn* column, const TVynColumn* source) {
  if (!column || !column->Visible() || !source || VynNumericTypes.Has(source->DataType())) return;
  constexpr int Sample = 2048;
  const TVynTableRecordList& rows = source->Table()->Records();
  const int step = std::max(1, rows.Count() / Sample);
  QSet<QString> texts;
  for (int row = 0; row < rows.Count(); row += step) texts.insert(rows[row]->Format(source));
  int width = column->Width();
  for (const QString& text : texts) width = std::max(width, column->RoomFor(text));
  column->SetWidth(width);
}

QLabel* BreachLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // A long count wraps within its half rather than widen the dialog.
  label->setWordWrap(true);
  QPalette shortage = label->palette();
  shortage.setColor(QPalette::WindowText, QColor::fromRgba(ShortageColor));
  label->setPalette(shortage);
  label->hide();
  return label;
}

QString Text(const TVynRecord& row, const TVynColumn* column) {
  return column ? row.AsString(column) : QString();
}

/// The amount of a trade, signed as it comes in or goes out.
TFixed SignedAmount(const TVynRecord& trade, const TVynColumn* amount) {
  TFixed unit(1, 0);
  double sign = 1;
  UpdateBalanceAndAmount(trade, unit, sign);
  const TFixed value = trade.AsFixed(amount);
  return sign < 0 ? TFixed() - value : value;
}

}  // namespace

void RemoveBadGridColumns(TVynGrid* grid, const TVynTable& table, const TVynBrowseAction* action) {
  for (TVynGridColumn* column : grid->Columns().Items()) {
    const bool hidden = action && IndexText(column->Mapping(), action->HiddenFields) >= 0;
    if (!table.Columns().Find(column->Mapping()) || hidden) column->SetVisible(false);
  }
}

bool PosnGroupToBankId(const QString& group, QString& bankId) {
  for (const auto& [each, bank] : GroupBanks) {
    if (group != each) continue;
    bankId = bank;
    return true;
  }
  return false;
}

bool BankIdToPosnGroupTo(const QString& bankId, QString& group) {
  for (const auto& [each, bank] : GroupBanks) {
    if (bankId != bank) continue;
    group = each;
    return true;
  }
  return false;
}

bool NotCentral(const TVynTable* settleCodes, const QString& settleCode) {
  const TVynColumn* clearing = settleCodes ? settleCodes->Columns().Find("CLEARINGTYPE") : nullptr;
  const TVynRecord* code = clearing ? settleCodes->Records().Find({settleCode}) : nullptr;
  if (code && !code->GetIsNullC(clearing)) return code->AsString(clearing) != "C";
  return !settleCode.startsWith(u'Y');
}

bool TUniqueComplexList::ShouldAppend(const QString& key) {
  const qsizetype before = fFilterKeys.size();
  fFilterKeys.insert(key);
  return fFilterKeys.size() > before;
}

bool TUniqueComplexList::TryAppendFilter() {
  if (!fUseAnyFilters) return false;
  if (std::ssize(AnyFilters) < fThreshold) return true;
  AnyFilters.clear();
  fUseAnyFilters = false;
  return false;
}

bool TUniqueComplexList::Accept(const TVynRecord* row) const {
  return Match(row) && (fUseAnyFilters || fFilterKeys.contains(GetAcceptKey(row)));
}

std::unique_ptr<TParamsFilter> TUniqueComplexList::MakeFilter(const TVynParams& criteria) const {
  auto filter = std::make_unique<TParamsFilter>(fTable);
  filter->Setup(criteria);
  return filter;
}

TPositionComplexFilter::TPositionComplexFilter(TVynTable* positions)
    : TUniqueComplexList(positions),
      cBankAcc(positions->Columns().GetName("BANKACCID")),
      cCurrCode(positions->Columns().GetName("CURRCODE")),
      cPosnGroup(positions->Columns().GetName("POSNGROUP")) {}

QString TPositionComplexFilter::KeyOf(const QString& bankAcc, const QString& currency, const QString& group) {
  return bankAcc + u';' + currency + u';' + group;
}

QString TPositionComplexFilter::GetAcceptKey(const TVynRecord* row) const {
  return KeyOf(row->AsString(cBankAcc), row->AsString(cCurrCode), row->AsString(cPosnGroup));
}

THoldingsComplexFilter::THoldingsComplexFilter(TVynTable* holdings)
    : TUniqueComplexList(holdings),
      cSecCode(holdings->Columns().GetName("SECCODE")),
      cAccount(holdings->Columns().Find("ACCOUNT")) {
  if (cAccount) return;
  cDepAcc = holdings->Columns().GetName("DEPACCID");
  cFirmUse = holdings->Columns().GetName("FIRMUSE");
}

QString THoldingsComplexFilter::KeyOf(const QString& account, const QString& security) {
  return account + u';' + security;
}

QString THoldingsComplexFilter::KeyOf(const QString& firmUse, const QString& depoAccount, const QString& security) {
  return firmUse + u';' + depoAccount + u';' + security;
}

QString THoldingsComplexFilter::GetAcceptKey(const TVynRecord* row) const {
  if (cAccount) return KeyOf(row->AsString(cAccount), row->AsString(cSecCode));
  return KeyOf(row->AsString(cFirmUse), row->AsString(cDepAcc), row->AsString(cSecCode));
}

TPositionsSynchroVynTable::TPositionsSynchroVynTable(TVynView* positions)
    : TSynchroVynTable("$POSITIONS$", positions, PositionsCopied),
      cFirmID(Table()->Columns().GetName("FIRMID")),
      cBankAcc(Table()->Columns().GetName("BANKACCID")),
      cCurrCode(Table()->Columns().GetName("CURRCODE")),
      cLimit(Table()->Columns().Find("MAXLIMIT")),
      cNetto(AddColumn(*Table(), NettoCaption, dtDouble)),
      cExpPos(AddColumn(*Table(), ExpectedPosCaption, dtDouble)),
      cExpSettle(positions->Table()->Columns().Find("SETTLEBAL") ? AddColumn(*Table(), ExpectedSettleCaption, dtDouble)
                                                                 : nullptr) {}

THoldingsSynchroVynTable::THoldingsSynchroVynTable(TVynView* holdings)
    : TSynchroVynTable("$HOLDINGS$", holdings, HoldingsCopied),
      cFirmID(Table()->Columns().GetName("FIRMID")),
      cBankAcc(Table()->Columns().Find("BANKACCID")),
      cAccount(Table()->Columns().Find("ACCOUNT")),
      cDepAcc(cAccount ? Table()->Columns().Find("DEPACCID") : Table()->Columns().GetName("DEPACCID")),
      cFirmUse(cDepAcc ? Table()->Columns().GetName("FIRMUSE") : nullptr),
      cFirmUseRef(Table()->Columns().Find("FIRMUSEFLAG.TEXT")),
      cSecCode(Table()->Columns().GetName("SECCODE")),
      cSecCodeRef(Table()->Columns().Find("SECCODE.TEXT")),
      cLimit(Table()->Columns().Find("LIMITSELL")),
      cNetto(AddColumn(*Table(), NettoCaption, dtInt64)),
      cExpPos(AddColumn(*Table(), ExpectedPosCaption, dtInt64)),
      cExpBal(AddColumn(*Table(), ExpectedBalCaption, dtInt64)) {}

TReportPreview::TReportPreview(TdlgTransReport& dialog, QWidget* panel)
    : fDialog(dialog),
      fPanel(panel),
      pnPositions(new QWidget(panel)),
      lbPositions(new QLabel(PositionsLabel(), pnPositions)),
      PositionsBreach(BreachLabel(pnPositions, "PositionsBreach")),
      gridPositions(new TVynGrid(pnPositions)),
      pnHoldings(new QWidget(panel)),
      lbHoldings(new QLabel(HoldingsLabel(), pnHoldings)),
      HoldingsBreach(BreachLabel(pnHoldings, "HoldingsBreach")),
      gridHoldings(new TVynGrid(pnHoldings)),
      AddonsText(new QLabel(panel)),
      fStrPositionsBreach(PositionsBreachText()),
      fStrHoldingsBreach(HoldingsBreachText()) {
  pnPositions->setObjectName("pnPositions");
  lbPositions->setObjectName("lbPositions");
  gridPositions->setObjectName("gridPositions");
  pnHoldings->setObjectName("pnHoldings");
  lbHoldings->setObjectName("lbHoldings");
  gridHoldings->setObjectName("gridHoldings");
  AddonsText->setObjectName("AddonsText");
  AddonsText->setText(TooManyTrades(TdlgTransReport::MaxPreviewTrades));
  AddonsText->setWordWrap(true);
  AddonsText->hide();
  AddGridColumns(gridPositions, {{"BANKACCID", 80},
                                 {"TAG", 30},
                                 {"CURRCODE", 30},
                                 {"BANKACCNETTO", 62},
                                 {"EXPECTEDPOS", 62},
                                 {"EXPECTEDSETTLE", 60},
                                 {"MAXLIMIT", 46}});
  AddGridColumns(gridHoldings, {{"BANKACCID", 80},
                                {"ACCOUNT", 65},
                                {"SECCODE.TEXT", 65},
                                {"BANKACCNETTO", 65},
                                {"EXPECTEDPOS", 65},
                                {"EXPECTEDBAL", 65},
                                {"LIMITSELL", 50}});
  for (TVynGrid* grid : {gridPositions, gridHoldings}) {
    grid->OnFormatCell = [this, grid](TCellCanvas& canvas, QRect&, QPoint cell, TKelmaDrawStates) {
      gridPositionsFormatCell(grid, canvas, cell);
    };
  }
  // On a short screen the trades to check keep their lines, and the preview gives up more of its own, down to a row
  // of each grid below its header, so that the dialog fits.
  constexpr int FewestPreviewLines = 3;
  InstallLayout(pnPositions,
                Column{salvent::Row{lbPositions, PositionsBreach, Stretch()},
                       Grow(MinSize(gridPositions, 20, 9, FewestPreviewLines))},
                0);
  InstallLayout(pnHoldings,
                Column{salvent::Row{lbHoldings, HoldingsBreach, Stretch()},
                       Grow(MinSize(gridHoldings, 20, 9, FewestPreviewLines))},
                0);
  // The notice that takes the preview's place reads where the preview begins.
  InstallLayout(panel, Column{AddonsText, Grow(salvent::Row{pnPositions, pnHoldings})}, 0);
  for (QWidget* half : {pnPositions, pnHoldings}) half->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  ShareWidth();
}

TReportPreview::~TReportPreview() {
  gridPositions->SetView(nullptr);
  gridHoldings->SetView(nullptr);
  fPositionsGridView.reset();
  fHoldingsGridView.reset();
  fPositions.reset();
  fHoldings.reset();
  fPositionsView.reset();
  fHoldingsView.reset();
}

void TReportPreview::Create(const TmdlReports& module) {
  // Without the edition's windows the design's labels stay.
  if (const TVynBrowseAction* positions = module.GetPositionsAction()) {
    lbPositions->setText(positions->DisplayCaption() + ':');
    fPositionsTableName = positions->Table;
  }
  if (const TVynBrowseAction* holdings = module.GetSecAccountPosAction())
    lbHoldings->setText(holdings->DisplayCaption() + ':');
  TVynStore& store = *fDialog.Store();
  hHoldings = std::make_unique<THoldingsTable>(store);
  fSettleCodes = store.Tables().Find("SETTLECODES");
}

void TReportPreview::CreateAuxilaryTables() {
  TVynTable* positions = fPositionsTableName.isEmpty() ? nullptr : fDialog.Store()->Tables().Find(fPositionsTableName);
  pnPositions->setVisible(positions != nullptr);
  pnHoldings->setVisible(hHoldings && hHoldings->Exists());
  if (positions && !fPositionsView) CreatePositions(*positions);
  if (hHoldings && hHoldings->Exists() && !fHoldingsView) CreateHoldings();
  ShareWidth();
  UpdatePositions();
}

std::pair<int, int> TReportPreview::Shares() const {
  // Of ten parts the positions have four, and one more for their settled position.
  return {fPositions && fPositions->cExpSettle ? 5 : 4, 6};
}

void TReportPreview::ShareWidth() {
  const auto [positions, holdings] = Shares();
  for (const auto& [half, share] : {std::pair{pnPositions, positions}, {pnHoldings, holdings}}) {
    QSizePolicy policy = half->sizePolicy();
    policy.setHorizontalStretch(share);
    half->setSizePolicy(policy);
  }
}

void TReportPreview::FitDialog() {
  const auto desired = [](const TVynGrid* grid) {
    return grid->isVisibleTo(grid->window()) ? grid->GetDesiredWidth() : 0;
  };
  const std::pair wanted{desired(gridPositions), desired(gridHoldings)};
  // Nearer the screen's edges than the trades' grid goes, so that a laptop's screen shows the whole preview.
  constexpr int ScreenMargin = 32;
  const QRect screen = fDialog.screen()->availableGeometry();
  const int widest = screen.width() - 2 * ScreenMargin;
  const auto [positionsShare, holdingsShare] = Shares();
  const int shares = positionsShare + holdingsShare;
  // The halves share what the panel has beyond their needs by their parts; a half that lacks room for its grid widens
  // the panel by its lack over its part. A second round makes up for the layout's rounding.
  for (int round = 0; round < 2; ++round) {
    int missing = 0;
    for (const auto& [grid, want, share] :
         {std::tuple{gridPositions, wanted.first, positionsShare}, {gridHoldings, wanted.second, holdingsShare}}) {
      if (want > grid->width()) missing = std::max(missing, (want - grid->width()) * shares / share + 1);
    }
    const int width = std::min(fDialog.width() + missing, std::max(widest, fDialog.width()));
    if (missing <= 0 || width == fDialog.width()) return;
    const QPoint center = fDialog.frameGeometry().center();
    fDialog.resize(width, fDialog.height());
    if (fDialog.layout()) fDialog.layout()->activate();
    QRect bounds = fDialog.frameGeometry();
    bounds.moveCenter(center);
    // A dialog near the screen's edge widens away from it.
    bounds.moveLeft(
        std::clamp(bounds.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - bounds.width())));
    fDialog.move(bounds.topLeft());
  }
}

void TReportPreview::CreatePositions(TVynTable& positions) {
  fPositionsView =
      positions.Select({}, {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = PositionsAccept(row); });
  // The engine keeps the table current while a view holds its handle.
  if (TUlmarManager* manager = fDialog.Manager())
    manager->LoadTableAndRefresh(positions.Name(), {}, false, fPositionsView.get());
  fPositions = std::make_unique<TPositionsSynchroVynTable>(fPositionsView.get());
  fPositions->OnCalculate = [this](const TVynRecord* source, TVynRecord* target) {
    PositionsCalculate(source, target);
  };
  fPositions->OnChange = [this] { PositionsChanged(); };
  fPositions->Run();
  fPositionsGridView = fPositions->Table()->Select("BANKACCID,CURRCODE");
  gridPositions->SetView(fPositionsGridView.get());
  ChangeColumnLabels(gridPositions, "BANKACCID", fDialog.ClearingBankAccColumn());
  RemoveBadGridColumns(gridPositions, *fPositions->Table(), nullptr);
}

void TReportPreview::CreateHoldings() {
  TVynTable& holdings = *hHoldings->Table();
  fHoldingsView =
      holdings.Select({}, {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = HoldingsAccept(row); });
  if (TUlmarManager* manager = fDialog.Manager())
    manager->LoadTableAndRefresh(holdings.Name(), {}, false, fHoldingsView.get());
  fHoldings = std::make_unique<THoldingsSynchroVynTable>(fHoldingsView.get());
  fHoldings->OnCalculate = [this](const TVynRecord* source, TVynRecord* target) { HoldingsCalculate(source, target); };
  fHoldings->OnChange = [this] { HoldingsChanged(); };
  fHoldings->Run();
  TVynTable& table = *fHoldings->Table();
  // The securities of an account go in the order of the names shown, where the holdings have them.
  const QString security = fHoldings->cSecCodeRef ? ",SECCODE.TEXT" : ",SECCODE";
  if (fHoldings->cAccount && fHoldings->cBankAcc) {
    fHoldingsGridView = table.Select("BANKACCID,ACCOUNT" + security);
    ChangeColumnLabels(gridHoldings, "ACCOUNT", fDialog.ClearingTrdAccColumn());
    ChangeColumnLabels(gridHoldings, "BANKACCID", fDialog.ClearingBankAccColumn());
  } else {
    fHoldingsGridView = table.Select("DEPACCID,FIRMUSE" + security);
    gridHoldings->Columns().Find("BANKACCID")->SetMapping("DEPACCID");
    TVynGridColumn* use = gridHoldings->Columns().Find("ACCOUNT");
    use->SetMapping("FIRMUSEFLAG.TEXT");
    use->SetWidth(50);
  }
  gridHoldings->SetView(fHoldingsGridView.get());
  // Without the securities' names their codes are shown.
  if (!fHoldings->cSecCodeRef) gridHoldings->Columns().Find("SECCODE.TEXT")->SetMapping("SECCODE");
  RemoveBadGridColumns(gridHoldings, table, nullptr);
}

void TReportPreview::FitColumns() {
  for (TVynGrid* grid : {gridPositions, gridHoldings}) {
    if (grid->View()) WidenColumns(grid);
  }
}

void TReportPreview::KeepRoomForRows() {
  const auto source = [](const TVynViewPtr& view, const TVynGridColumn* column) {
    return view ? view->Table()->Columns().Find(column->Mapping()) : nullptr;
  };
  // The holdings show the securities' names where they have them, which a trade's code looks up.
  TVynGridColumn* securities = gridHoldings->Columns().Find("SECCODE.TEXT");
  const TVynColumn* security = fDialog.SecCodeColumn();
  if (!securities) {
    securities = gridHoldings->Columns().Find("SECCODE");
  } else if (security->IsLookupKey()) {
    security = security->TargetField();
  }
  // The positions and holdings that trades touch are among the firm's; a holding that it lacks is made of the trade's
  // own account and security.
  gridPositions->BatchLayout([&] {
    for (TVynGridColumn* column : gridPositions->Columns().Items())
      KeepRoomForTexts(column, source(fPositionsView, column));
    KeepRoomForTexts(gridPositions->Columns().Find("BANKACCID"), fDialog.ClearingBankAccColumn());
  });
  gridHoldings->BatchLayout([&] {
    for (TVynGridColumn* column : gridHoldings->Columns().Items())
      KeepRoomForTexts(column, source(fHoldingsView, column));
    KeepRoomForTexts(securities, security);
    if (!AccountMode()) return;
    KeepRoomForTexts(gridHoldings->Columns().Find("ACCOUNT"), fDialog.ClearingTrdAccColumn());
    KeepRoomForTexts(gridHoldings->Columns().Find("BANKACCID"), fDialog.ClearingBankAccColumn());
  });
}

bool TReportPreview::CanUpdatePositions() const {
  return static_cast<int>(fDialog.CheckedTrades().size()) < TdlgTransReport::MaxPreviewTrades;
}

bool TReportPreview::AccountMode() const {
  return hHoldings && hHoldings->cAccount;
}

void TReportPreview::UpdatePositions() {
  if (!fPositionsView && !fHoldingsView) return;
  const std::vector<TVynRecord*> checked = fDialog.CheckedTrades();
  const bool can = std::ssize(checked) < TdlgTransReport::MaxPreviewTrades;
  pnPositions->setVisible(can && fPositionsView);
  pnHoldings->setVisible(can && fHoldingsView);
  AddonsText->setVisible(!can);
  // The notice leaves the preview's room to the trades.
  QSizePolicy room = fPanel->sizePolicy();
  room.setVerticalPolicy(can ? QSizePolicy::Preferred : QSizePolicy::Maximum);
  fPanel->setSizePolicy(room);
  fPositionsNetto.clear();
  fHoldingsNetto.clear();
  const TTouched touched = can ? SumCheckedTrades(checked) : TTouched();
  if (fPositionsView) {
    if (can) {
      GeneratePositionsFilter(touched);
    } else {
      fPositionsFilter.reset();
    }
  }
  if (fHoldingsView) {
    if (can) {
      GenerateHoldingsFilter(touched);
    } else {
      fHoldingsFilter.reset();
    }
  }
  RefreshViews();
  if (fHoldingsView && can) GenerateEmptyHoldings(touched);
  FitColumns();
}

void TReportPreview::RefreshViews() {
  if (fPositionsView) {
    fPositionsView->Refresh();
    fPositions->Fill();
    PositionsChanged();
  }
  if (fHoldingsView) {
    fHoldingsView->Refresh();
    fHoldings->Fill();
    HoldingsChanged();
  }
}

QString TReportPreview::HoldingKeyOf(const TVynRecord& trade, QHash<QString, const TVynRecord*>& depoAccounts) const {
  const QString security = trade.AsString(fDialog.SecCodeColumn());
  const QString account = Text(trade, fDialog.ClearingTrdAccColumn());
  if (AccountMode()) return THoldingsComplexFilter::KeyOf(account, security);
  auto depo = depoAccounts.find(account);
  if (depo == depoAccounts.end())
    depo = depoAccounts.insert(account, hHoldings->FindDepoAccount(VarToStr(fDialog.FirmID()), account));
  if (!*depo) return {};
  return THoldingsComplexFilter::KeyOf((*depo)->AsString("FIRMUSE"), (*depo)->AsString("DEPACCID"), security);
}

TReportPreview::TTouched TReportPreview::SumCheckedTrades(const std::vector<TVynRecord*>& checked) {
  // Each position and holding sums its own trades, so that a row costs a lookup however many trades are checked; the
  // filters and the generated holdings take each one once. The trades of a firm share few accounts and settlement
  // codes, which are looked up once each.
  TTouched touched;
  QHash<QString, bool> notCentral;
  QHash<QString, const TVynRecord*> depoAccounts;
  for (const TVynRecord* trade : checked) {
    QString group;
    const QString bankAcc = Text(*trade, fDialog.ClearingBankAccColumn());
    if (fPositionsView && !bankAcc.isEmpty() && BankIdToPosnGroupTo(trade->AsString(fDialog.BankIDColumn()), group)) {
      QString key = TPositionComplexFilter::KeyOf(bankAcc, trade->AsString(fDialog.CurrencyColumn()), group);
      const auto [found, first] = fPositionsNetto.try_emplace(key);
      if (first) touched.Positions.emplace_back(std::move(key), trade);
      const TFixed amount = SignedAmount(*trade, fDialog.AmountColumn());
      TNetAmount& netto = found->second;
      netto.all = netto.all + amount;
      const QString code = trade->AsString(fDialog.SettleCodeColumn());
      auto outside = notCentral.find(code);
      if (outside == notCentral.end()) outside = notCentral.insert(code, NotCentral(fSettleCodes.get(), code));
      if (*outside) netto.notCentral = netto.notCentral + amount;
    }
    if (fHoldingsView) {
      QString key = HoldingKeyOf(*trade, depoAccounts);
      if (key.isEmpty()) continue;
      TFixed balance = fDialog.GetBalanceQty(*trade);
      double amount = 0;
      UpdateBalanceAndAmount(*trade, balance, amount);
      const auto [found, first] = fHoldingsNetto.try_emplace(key);
      if (first) touched.Holdings.emplace_back(std::move(key), trade);
      found->second = found->second + balance;
    }
  }
  return touched;
}

void TReportPreview::GeneratePositionsFilter(const TTouched& touched) {
  fPositionsFilter.reset();
  for (const auto& [key, trade] : touched.Positions) {
    AppendPositionsFilter(trade->AsString(fDialog.CurrencyColumn()), trade->AsString(fDialog.BankIDColumn()),
                          Text(*trade, fDialog.ClearingBankAccColumn()));
  }
}

void TReportPreview::AppendPositionsFilter(const QString& currency, const QString& bankId, const QString& bankAcc) {
  QString group;
  // A trade of no settlement account touches no position.
  if (!BankIdToPosnGroupTo(bankId, group) || bankAcc.isEmpty()) return;
  if (!fPositionsFilter) {
    fPositionsFilter = std::make_unique<TPositionComplexFilter>(fPositionsView->Table());
    TVynParams firm{{"FIRMID", fDialog.FirmID()}};
    TVynParam& groups = firm.Need("POSNGROUP");
    groups.AddItem(SameDayGroup);
    groups.AddItem(LaterGroup);
    fPositionsFilter->AllFilters.push_back(fPositionsFilter->MakeFilter(firm));
  }
  if (fPositionsFilter->ShouldAppend(TPositionComplexFilter::KeyOf(bankAcc, currency, group)) &&
      fPositionsFilter->TryAppendFilter()) {
    fPositionsFilter->AnyFilters.push_back(
        fPositionsFilter->MakeFilter({{"BANKACCID", bankAcc}, {"CURRCODE", currency}, {"POSNGROUP", group}}));
  }
}

void TReportPreview::GenerateHoldingsFilter(const TTouched& touched) {
  fHoldingsFilter.reset();
  for (const auto& [key, trade] : touched.Holdings) {
    AppendHoldingsFilter(trade->AsString(fDialog.SecCodeColumn()), Text(*trade, fDialog.ClearingTrdAccColumn()));
  }
}

void TReportPreview::AppendHoldingsFilter(const QString& security, const QString& account) {
  QString key;
  TVynParams named;
  if (AccountMode()) {
    key = THoldingsComplexFilter::KeyOf(account, security);
    named.Put("ACCOUNT", account);
  } else {
    const TVynRecord* depo = hHoldings->FindDepoAccount(VarToStr(fDialog.FirmID()), account);
    if (!depo) return;
    key = THoldingsComplexFilter::KeyOf(depo->AsString("FIRMUSE"), depo->AsString("DEPACCID"), security);
    named.Put("FIRMUSE", depo->GetDataN("FIRMUSE"));
    named.Put("DEPACCID", depo->GetDataN("DEPACCID"));
  }
  named.Put("SECCODE", security);
  if (!fHoldingsFilter) {
    fHoldingsFilter = std::make_unique<THoldingsComplexFilter>(fHoldingsView->Table());
    fHoldingsFilter->AllFilters.push_back(fHoldingsFilter->MakeFilter({{"FIRMID", fDialog.FirmID()}}));
  }
  if (fHoldingsFilter->ShouldAppend(key) && fHoldingsFilter->TryAppendFilter())
    fHoldingsFilter->AnyFilters.push_back(fHoldingsFilter->MakeFilter(named));
}

bool TReportPreview::PositionsAccept(const TVynRecord* row) const {
  return fPositionsFilter && fPositionsFilter->Accept(row);
}

bool TReportPreview::HoldingsAccept(const TVynRecord* row) const {
  return fHoldingsFilter && fHoldingsFilter->Accept(row);
}

void TReportPreview::PositionsCalculate(const TVynRecord* source, TVynRecord* target) {
  const QString group = source->AsString("POSNGROUP");
  TNetAmount netto;
  QString bankId;
  if (fDialog.ReportEntered()) {
    target->SetDataC(fPositions->cNetto, Null);
  } else {
    if (PosnGroupToBankId(group, bankId)) {
      const auto found = fPositionsNetto.find(TPositionComplexFilter::KeyOf(
          target->AsString(fPositions->cBankAcc), target->AsString(fPositions->cCurrCode), group));
      if (found != fPositionsNetto.end()) netto = found->second;
    }
    target->SetDataC(fPositions->cNetto, netto.all);
  }
  // What the trades bring in is not counted on before it has come.
  const TFixed planned = source->AsFixed("PLANNEDPOS");
  target->SetDataC(fPositions->cExpPos, netto.all < TFixed() ? planned + netto.all : planned);
  if (!fPositions->cExpSettle) return;
  if (group == LaterGroup) {
    const TFixed settled = source->AsFixed("SETTLEBAL");
    target->SetDataC(fPositions->cExpSettle, netto.notCentral < TFixed() ? settled + netto.notCentral : settled);
  } else {
    target->SetDataC(fPositions->cExpSettle, Null);
  }
}

void TReportPreview::PositionsChanged() {
  if (!fPositions) return;
  int breaches = 0;
  for (const TVynRecord* row : fPositions->Table()->Records()) {
    const TVynColumn* limitColumn = fPositions->cLimit;
    if ((limitColumn && row->GetIsNullC(limitColumn)) || row->GetIsNullC(fPositions->cExpPos)) continue;
    const TFixed limit = limitColumn ? row->AsFixed(limitColumn) : TFixed();
    const TVynColumn* settled = fPositions->cExpSettle;
    if (row->AsFixed(fPositions->cExpPos) < limit &&
        (!settled || row->GetIsNullC(settled) || row->AsFixed(settled) < limit))
      ++breaches;
  }
  PositionsBreach->setText(Format(Pluralize(fStrPositionsBreach, breaches), breaches));
  PositionsBreach->setVisible(breaches > 0);
}

void TReportPreview::HoldingsCalculate(const TVynRecord* source, TVynRecord* target) {
  TFixed netto;
  if (fDialog.ReportEntered()) {
    target->SetDataC(fHoldings->cNetto, Null);
  } else {
    const QString security = target->AsString(fHoldings->cSecCode);
    const QString key = fHoldings->cAccount
                            ? THoldingsComplexFilter::KeyOf(target->AsString(fHoldings->cAccount), security)
                            : THoldingsComplexFilter::KeyOf(target->AsString(fHoldings->cFirmUse),
                                                            target->AsString(fHoldings->cDepAcc), security);
    const auto found = fHoldingsNetto.find(key);
    if (found != fHoldingsNetto.end()) netto = found->second;
    target->SetDataC(fHoldings->cNetto, netto);
  }
  const bool outflow = netto < TFixed();
  const TFixed planned = source ? source->AsFixed("PLANNED") : TFixed();
  target->SetDataC(fHoldings->cExpPos, outflow ? planned + netto : planned);
  // Holdings that don't tell their control position have none to expect.
  const TVynColumn* control = fHoldingsView->Table()->Columns().Find("PLANBAL");
  if (fDialog.UrgentReport() && control) {
    const TFixed value = source ? source->AsFixed(control) : TFixed();
    target->SetDataC(fHoldings->cExpBal, outflow ? value + netto : value);
  } else {
    target->SetDataC(fHoldings->cExpBal, Null);
  }
}

void TReportPreview::GenerateEmptyHoldings(const TTouched& touched) {
  TVynTable& table = *fHoldings->Table();
  const QString firm = VarToStr(fDialog.FirmID());
  bool frozen = false;
  // Each holding is looked for once: the table's own index may not show the rows added while it is frozen.
  for (const auto& [key, trade] : touched.Holdings) {
    const QString security = trade->AsString(fDialog.SecCodeColumn());
    const QString account = Text(*trade, fDialog.ClearingTrdAccColumn());
    const TVynRecord* trdAcc = nullptr;
    if (hHoldings->Find(firm, security, account, &trdAcc, &table)) continue;
    if (!fHoldings->cAccount && !trdAcc) continue;
    auto row = table.NewRow();
    row->SetDataC(fHoldings->cFirmID, fDialog.FirmID());
    row->SetDataC(fHoldings->cSecCode, security);
    if (fHoldings->cSecCodeRef) {
      const TVynColumn* shown =
          fDialog.SecCodeColumn()->IsLookupKey() ? fDialog.SecCodeColumn()->TargetField() : nullptr;
      row->SetDataC(fHoldings->cSecCodeRef, shown ? trade->GetDataC(shown) : Variant(security));
    }
    if (fHoldings->cAccount) {
      row->SetDataC(fHoldings->cAccount, account);
    } else {
      row->SetDataC(fHoldings->cDepAcc, trdAcc->GetDataN("DEPACCID"));
      row->SetDataC(fHoldings->cFirmUse, trdAcc->GetDataN("FIRMUSE"));
      if (fHoldings->cFirmUseRef) row->SetDataC(fHoldings->cFirmUseRef, trdAcc->GetDataN("FIRMUSEFLAG.TEXT"));
    }
    if (fHoldings->cBankAcc && fDialog.ClearingBankAccColumn())
      row->SetDataC(fHoldings->cBankAcc, trade->GetDataC(fDialog.ClearingBankAccColumn()));
    if (fHoldings->cLimit) row->SetDataC(fHoldings->cLimit, 0);
    HoldingsCalculate(nullptr, row.get());
    if (!frozen) table.FreezeControls();
    frozen = true;
    table.Records().Add(std::move(row));
  }
  if (!frozen) return;
  HoldingsChanged();
  table.UnlockControls();
}

void TReportPreview::HoldingsChanged() {
  if (!fHoldings) return;
  const bool urgent = fDialog.UrgentReport();
  int breaches = 0;
  for (const TVynRecord* row : fHoldings->Table()->Records()) {
    const TVynColumn* limitColumn = fHoldings->cLimit;
    if (limitColumn && row->GetIsNullC(limitColumn)) continue;
    const TFixed limit = limitColumn ? row->AsFixed(limitColumn) : TFixed();
    if ((!row->GetIsNullC(fHoldings->cExpPos) && row->AsFixed(fHoldings->cExpPos) < limit) ||
        (urgent && !row->GetIsNullC(fHoldings->cExpBal) && row->AsFixed(fHoldings->cExpBal) < limit))
      ++breaches;
  }
  HoldingsBreach->setText(Format(Pluralize(fStrHoldingsBreach, breaches), breaches));
  HoldingsBreach->setVisible(breaches > 0);
}

bool TReportPreview::IsNegative(const TVynRecord* row, const TVynColumn* column) {
  return !row->GetIsNullC(column) && row->AsFixed(column) < TFixed();
}

void TReportPreview::gridPositionsFormatCell(TVynGrid* grid, TCellCanvas& canvas, QPoint cell) const {
  const TVynView* view = grid->View();
  if (!view || cell.y() < 0 || cell.y() >= view->Records().Count() || cell.x() < 0) return;
  const TVynGridColumn* column = grid->Columns()[cell.x()];
  const TVynColumn* bound = column ? column->Binding() : nullptr;
  if (!bound || bound->Name() == "BANKACCNETTO" || !VynNumericTypes.Has(bound->DataType())) return;
  if (IsNegative(view->Records()[cell.y()], bound)) canvas.Stroke = ShortageColor;
}

}  // namespace salvent
