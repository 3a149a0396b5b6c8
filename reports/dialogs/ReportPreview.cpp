#include "reports/dialogs/ReportPreview.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "reports/dialogs/ReportDialog.h"
#include "reports/module/ReportsModule.h"
#include "risk/positions/PositionTables.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {
namespace {

constexpr TText HoldingsLabel{"TransReport", "lbHoldings.Caption", "Holdings:"};
constexpr TText BreachText{"TransReport", "HoldingsBreach.Caption", "(not enough assets for %d %[position;positions])"};
constexpr TText TooManyTrades{"TransReport", "AddonsText.Caption",
                              "Too many unsettled trades selected. Can't show position changes for more then %d "
                              "trades."};
constexpr TText NettoCaption{"TransReport", "BANKACCNETTO.Caption", "Net balance"};
constexpr TText ExpectedPosCaption{"TransReport", "EXPECTEDPOS.Caption", "Expected planned position"};
constexpr TText ExpectedBalCaption{"TransReport", "EXPECTEDBAL.Caption", "Expected control position"};

constexpr QRgb ShortageColor = 0xFFD93600;
constexpr char Copied[] = "BANKACCID,ACCOUNT,DEPACCID,FIRMUSE,FIRMUSEFLAG.TEXT,SECCODE,SECCODE.TEXT,LIMITSELL";

void AddColumn(TVynTable& table, const QString& name, const QString& caption) {
  TVynColumn* column = table.Columns().Add(name, dtInt64);
  column->SetDisplayLabel(caption);
}

}  // namespace

THoldingsPreview::THoldingsPreview(TdlgTransReport& dialog, QWidget* panel)
    : fDialog(dialog),
      lbHoldings(new QLabel(HoldingsLabel(), panel)),
      HoldingsBreach(new QLabel(panel)),
      gridHoldings(new TVynGrid(panel)),
      AddonsText(new QLabel(panel)),
      fBreachText(BreachText()) {
  lbHoldings->setObjectName("lbHoldings");
  HoldingsBreach->setObjectName("HoldingsBreach");
  gridHoldings->setObjectName("gridHoldings");
  AddonsText->setObjectName("AddonsText");
  QPalette shortage = HoldingsBreach->palette();
  shortage.setColor(QPalette::WindowText, QColor::fromRgba(ShortageColor));
  HoldingsBreach->setPalette(shortage);
  HoldingsBreach->hide();
  AddonsText->setText(TooManyTrades(TdlgTransReport::MaxPreviewTrades));
  AddonsText->setWordWrap(true);
  AddonsText->hide();
  gridHoldings->SetOptions({tgoColLines, tgoRowLines, tgoHideFocus, tgoRowHilight, tgoColRibbon});
  for (const auto& [mapping, width] : std::initializer_list<std::pair<const char*, int>>{{"BANKACCID", 139},
                                                                                         {"ACCOUNT", 65},
                                                                                         {"SECCODE.TEXT", 65},
                                                                                         {"BANKACCNETTO", 65},
                                                                                         {"EXPECTEDPOS", 65},
                                                                                         {"EXPECTEDBAL", 65},
                                                                                         {"LIMITSELL", 50}}) {
    gridHoldings->Columns().Add(mapping)->SetWidth(width);
  }
  gridHoldings->OnFormatCell = [this](TCellCanvas& canvas, QRect&, QPoint cell, TKelmaDrawStates) {
    const TVynView* view = gridHoldings->View();
    if (!view || cell.y() < 0 || cell.y() >= view->Records().Count() || cell.x() < 0) return;
    const TVynGridColumn* column = gridHoldings->Columns()[cell.x()];
    const TVynColumn* bound = column ? column->Binding() : nullptr;
    if (!bound || bound->Name() == "BANKACCNETTO" || !VynNumericTypes.Has(bound->DataType())) return;
    const TVynRecord* row = view->Records()[cell.y()];
    if (!row->GetIsNullC(bound) && row->AsDouble(bound) < 0) canvas.Stroke = ShortageColor;
  };
  InstallLayout(
      panel,
      Column{salvent::Row{lbHoldings, HoldingsBreach, Stretch()}, Grow(MinSize(gridHoldings, 80, 4)), AddonsText}, 0);
}

THoldingsPreview::~THoldingsPreview() {
  gridHoldings->SetView(nullptr);
  fGridView.reset();
  fHoldings.reset();
  fHoldingsView.reset();
}

void THoldingsPreview::Create(const TmdlReports& module) {
  // Without the edition's windows of holdings the design's label stays.
  if (const TVynBrowseAction* holdings = module.GetSecAccountPosAction())
    lbHoldings->setText(holdings->DisplayCaption() + ':');
  hHoldings = std::make_unique<THoldingsTable>(*fDialog.Store());
}

void THoldingsPreview::Show() {
  if (!hHoldings || !hHoldings->Exists()) {
    gridHoldings->parentWidget()->hide();
    return;
  }
  if (fHoldingsView) {
    RefreshViews();
    return;
  }
  fHoldingsView = hHoldings->Table()->Select({}, {}, [this](TVynView*, TVynRecord* row, bool& accept) {
    accept = fKeys && row->AsString("FIRMID") == VarToStr(fDialog.FirmID()) &&
             fKeys->contains(KeyOf(row->AsString("ACCOUNT"), row->AsString("SECCODE")));
  });
  if (TUlmarManager* manager = fDialog.Manager()) manager->LoadTable(hHoldings->Table()->Name());
  fHoldings = std::make_unique<TSynchroVynTable>("$HOLDINGS$", fHoldingsView.get(), Copied);
  TVynTable& table = *fHoldings->Table();
  AddColumn(table, "BANKACCNETTO", NettoCaption());
  AddColumn(table, "EXPECTEDPOS", ExpectedPosCaption());
  AddColumn(table, "EXPECTEDBAL", ExpectedBalCaption());
  fHoldings->OnCalculate = [this](const TVynRecord* source, TVynRecord* target) { Calculate(source, target); };
  fHoldings->OnChange = [this] { Changed(); };
  fHoldings->Run();
  const bool byAccount = table.Columns().Find("ACCOUNT") && table.Columns().Find("BANKACCID");
  fGridView = table.Select(byAccount ? "BANKACCID,ACCOUNT,SECCODE" : "DEPACCID,FIRMUSE,SECCODE");
  gridHoldings->SetView(fGridView.get());
  for (TVynGridColumn* column : gridHoldings->Columns().Items()) {
    // Without the securities' names their codes are shown.
    if (column->Mapping() == "SECCODE.TEXT" && !table.Columns().Find("SECCODE.TEXT")) column->SetMapping("SECCODE");
    if (!table.Columns().Find(column->Mapping())) column->SetVisible(false);
  }
  Update();
}

void THoldingsPreview::FitColumns() {
  gridHoldings->OptimizeColumns();
}

bool THoldingsPreview::CanUpdate() const {
  return static_cast<int>(fDialog.CheckedTrades().size()) < TdlgTransReport::MaxPreviewTrades;
}

QString THoldingsPreview::KeyOf(const QString& account, const QString& security) const {
  return account + ';' + security;
}

void THoldingsPreview::Update() {
  if (!fHoldings) return;
  const bool can = CanUpdate();
  lbHoldings->setVisible(can);
  gridHoldings->setVisible(can);
  AddonsText->setVisible(!can);
  fNetto.clear();
  if (!can) {
    fKeys.reset();
  } else {
    fKeys = std::make_unique<std::set<QString>>();
    for (const TVynRecord* trade : fDialog.CheckedTrades()) {
      const QString key = KeyOf(trade->AsString("TRDACCID"), trade->AsString("SECCODE"));
      fKeys->insert(key);
      TFixed balance = fDialog.GetBalanceQty(*trade);
      double amount = 0;
      UpdateBalanceAndAmount(*trade, balance, amount);
      fNetto[key] = fNetto[key] + balance;
    }
  }
  RefreshViews();
  if (can) GenerateEmptyHoldings();
}

void THoldingsPreview::RefreshViews() {
  if (!fHoldingsView) return;
  fHoldingsView->Refresh();
  fHoldings->Fill();
  Changed();
}

void THoldingsPreview::Calculate(const TVynRecord* source, TVynRecord* target) {
  TFixed netto;
  if (fDialog.ReportEntered()) {
    target->SetDataN("BANKACCNETTO", Null);
  } else {
    const auto found = fNetto.find(KeyOf(target->AsString("ACCOUNT"), target->AsString("SECCODE")));
    if (found != fNetto.end()) netto = found->second;
    target->SetDataN("BANKACCNETTO", netto);
  }
  const bool outflow = netto < TFixed();
  const TFixed planned = source ? source->AsFixed("PLANNED") : TFixed();
  target->SetDataN("EXPECTEDPOS", outflow ? planned + netto : planned);
  if (fDialog.UrgentReport()) {
    const TFixed control = source && source->Table()->Columns().Find("PLANBAL") ? source->AsFixed("PLANBAL") : TFixed();
    target->SetDataN("EXPECTEDBAL", outflow ? control + netto : control);
  } else {
    target->SetDataN("EXPECTEDBAL", Null);
  }
}

void THoldingsPreview::GenerateEmptyHoldings() {
  TVynTable& table = *fHoldings->Table();
  bool frozen = false;
  std::set<QString> added;
  for (const TVynRecord* trade : fDialog.CheckedTrades()) {
    const QString security = trade->AsString("SECCODE");
    const QString account = trade->AsString("TRDACCID");
    const QString key = KeyOf(account, security);
    if (added.contains(key)) continue;
    bool present = false;
    for (const TVynRecord* row : table.Records()) {
      if (KeyOf(row->AsString("ACCOUNT"), row->AsString("SECCODE")) == key) present = true;
    }
    if (present) continue;
    if (!frozen) table.FreezeControls();
    frozen = true;
    added.insert(key);
    auto row = table.NewRow();
    row->SetDataN("SECCODE", security);
    if (table.Columns().Find("FIRMID")) row->SetDataN("FIRMID", fDialog.FirmID());
    if (table.Columns().Find("ACCOUNT")) row->SetDataN("ACCOUNT", account);
    if (table.Columns().Find("BANKACCID")) row->SetDataN("BANKACCID", trade->GetDataN("BANKACCID"));
    if (table.Columns().Find("LIMITSELL")) row->SetDataN("LIMITSELL", 0);
    Calculate(nullptr, row.get());
    table.Records().Add(std::move(row));
  }
  if (!frozen) return;
  table.UnlockControls();
  Changed();
}

void THoldingsPreview::Changed() {
  if (!fHoldings) return;
  const bool urgent = fDialog.UrgentReport();
  int breaches = 0;
  for (const TVynRecord* row : fHoldings->Table()->Records()) {
    const TVynColumn* limitColumn = row->Table()->Columns().Find("LIMITSELL");
    if (limitColumn && row->GetIsNullC(limitColumn)) continue;
    const double limit = limitColumn ? row->AsDouble(limitColumn) : 0;
    const Variant expected = row->GetDataN("EXPECTEDPOS");
    const Variant control = row->GetDataN("EXPECTEDBAL");
    if ((VarAssigned(expected) && row->AsDouble("EXPECTEDPOS") < limit) ||
        (urgent && VarAssigned(control) && row->AsDouble("EXPECTEDBAL") < limit))
      ++breaches;
  }
  HoldingsBreach->setText(Format(Pluralize(fBreachText, breaches), breaches));
  HoldingsBreach->setVisible(breaches > 0);
}

}  // namespace salvent
