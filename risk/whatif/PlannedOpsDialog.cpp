#include "risk/whatif/PlannedOpsDialog.h"

#include <QApplication>
#include <QClipboard>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/MoneyFormat.h"
#include "foundation/utils/Utils.h"
#include "market/rules/Boards.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "risk/calculator/Money.h"
#include "risk/positions/PositionsModule.h"
#include "risk/positions/Provider.h"
#include "settings/access/AccessManager.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/FrameUtils.h"

namespace salvent {
namespace {

constexpr TText NumberOfOrders{"PlannedOpsEx", "NumberOfOrders", "%s  (%d pcs)"};

struct TPacketKind {
  const char* table;
  const char* operatorTable;
  bool negdeal;
  const char* action;
};
/// Orders, swap orders, negotiated deals and swap deals, each of the user and of an operator.
constexpr std::array<TPacketKind, 4> PacketKinds{
    {{"SYS_PKT_ORDER", "SYS_PKT_OPR_ORDER", false, "OrderFromMenu"},
     {"SYS_PKT_ORDER_SWAP", "SYS_PKT_OPR_ORDER_SWAP", false, "OrderSwapMenu"},
     {"SYS_PKT_NEGDEAL", "SYS_PKT_OPR_NEGDEAL", true, "NegdealFromMenu"},
     {"SYS_PKT_NEGDEAL_SWAP", "SYS_PKT_OPR_NEGDEAL_SWAP", true, "NegdealSwapMenu"}}};

/// The planned collateral, as it is shown and as the calculator knows it.
constexpr std::array<std::pair<const char*, const char*>, 9> CollateralEdits{{{"USD", "neAssetsUSD"},
                                                                              {"EUR", "neAssetsEUR"},
                                                                              {"${curr_id}", "neAssetsRUB"},
                                                                              {"CNY", "neAssetsCNY"},
                                                                              {"GLD", "neAssetsGLD"},
                                                                              {"SLV", "neAssetsSLV"},
                                                                              {"BYN", "neAssetsBYR"},
                                                                              {"GBP", "neAssetsGBP"},
                                                                              {"HKD", "neAssetsHKD"}}};
constexpr std::array<int, 9> CollateralLengths{15, 15, 17, 16, 14, 15, 16, 14, 14};
/// The asset of each edit above.
constexpr std::array<const char*, 9> CollateralOf{"USD", "EUR", "RUB", "CNY", "GLD", "SLV", "BYN", "GBP", "HKD"};

constexpr int DelayMs = 200;
constexpr qint64 LongestDelayMs = 5000;
constexpr QRgb LackColor = 0xFF800000;

bool Counts(const TVynEvent& event) {
  return event.Reason == evStatusChange || event.Reason == evRecordInsert || event.Reason == evRecordDelete ||
         event.Reason == evRecordUpdate;
}

/// The values of a row, by which a request about it is told from one about the row as it is later.
QString ValuesOf(const TVynRecord& row) {
  QStringList values;
  for (const TVynColumn* column : row.Table()->Columns()) values << VarToStr(row.GetDataC(column));
  return values.join('\x1f');
}

void SetResult(QLineEdit* edit, const QString& text, QColor color, bool bold) {
  SetTextColor(edit, color);
  SetBold(edit, bold);
  edit->setText(text);
}

}  // namespace

TdlgPlannedOpsEx::TdlgPlannedOpsEx(const TTransDialogArgs& args) : TdlgRiskBase(args) {
  SetCaption("Calculation of Collateral for Operations");
  Timer->setInterval(DelayMs);
  Timer->setSingleShot(true);
  On(Timer, &QTimer::timeout, [this] {
    Timer->stop();
    if (!fManualMode) fNeedToCalculate = true;
  });
  std::vector<TLayoutItems> collateralRows;
  for (std::size_t row = 0; row < 3; ++row) {
    TLayoutItems fields;
    for (std::size_t column = 0; column < 3; ++column) {
      const std::size_t index = row * 3 + column;
      fAssetLabels[index] =
          Add<QLabel>(QString("Assets%1").arg(CollateralOf[index]), QString(CollateralEdits[index].first) + ":");
      TKelmaNumberEdit* edit = fAssetEdits[index] = Add<TKelmaNumberEdit>(CollateralEdits[index].second);
      edit->SetFormat(nefFixed);
      edit->SetPrecision(2);
      edit->SetMaxLength(CollateralLengths[index]);
      edit->SetThousands(true);
      edit->SetOptions({neoNegativeAllowed, neoSignRequired, neoNoSpin});
      edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      On(edit, &TKelmaNumberEdit::OnChange, [this] { ScheduleCalculation(true); });
      // An amount left empty is none; one that the box refuses stays, to be corrected.
      On(edit, &TKelmaNumberEdit::editingFinished, [edit] {
        if (edit->Text().isEmpty()) edit->SetAsDouble(0);
      });
      fields.push_back(fAssetLabels[index]);
      fields.push_back(Width(edit, 14));
    }
    collateralRows.push_back(fields);
  }
  for (QCheckBox* box : {cbOrders, cbSwapOrders, cbNegdeals, cbSwapNegdeals}) {
    On(box, &QCheckBox::clicked, [this] { UpdatePackets(); });
  }
  On(cbOrdersAsTrades, &QCheckBox::clicked, [this] { ScheduleCalculation(true); });
  BindAction(btnCalculate, Calculate);
  Calculate->OnExecute = [this] {
    if (fManualMode) fNeedToCalculate = true;
  };
  WhenClicked(btnEdit, [] {
    if (TAction* packets = ShellServices().FindAction("OrderPacket")) packets->Execute();
  });
  auto* copy = AddAction("actCopy", {.caption = "Copy", .shortcut = "Ctrl+C"}, [] {
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
      QApplication::clipboard()->setText(SharedNumberText(edit->text()));
    }
  });
  for (QLineEdit* edit : {lbUnifiedLimit, lbUnifiedLimitAfter}) {
    edit->setContextMenuPolicy(Qt::ActionsContextMenu);
    edit->addAction(copy);
  }
  SetContent(Column{
      frmFirmBankAcc,
      Inside(PlannedOps, Column{salvent::Row{cbOrders, cbSwapOrders, cbNegdeals, cbSwapNegdeals, Stretch(), btnEdit},
                                Field(UnifiedLimit, Width(lbUnifiedLimit, 20))}),
      cbOrdersAsTrades,
      Inside(CollateralCurr, Column{Grid(collateralRows), Field(UnifiedLimitAfter, Width(lbUnifiedLimitAfter, 20))}),
      salvent::Row{OrderCount, lblOrderCount, NegdealCount, lblNegdealCount, Stretch()},
      Buttons{btnCalculate, Stretch(), Cancel}});
}

TdlgPlannedOpsEx::~TdlgPlannedOpsEx() = default;

bool TdlgPlannedOpsEx::IsAdministratorUser() const {
  return IsAdministrator();
}

void TdlgPlannedOpsEx::FormCreate() {
  TdlgRiskBase::FormCreate();
  SetManualMode(IsAdministratorUser());
  const QString lackAndExcess = UnifiedLimitAfter->text();
  sCollateralLack = ExtractStrHalf(lackAndExcess, false);
  sCollateralExcess = ExtractStrHalf(lackAndExcess, true);
  UnifiedLimitAfter->setText(sCollateralLack);
  const std::array<QCheckBox*, 4> boxes{cbOrders, cbSwapOrders, cbNegdeals, cbSwapNegdeals};
  const bool administrator = IsAdministratorUser();
  for (std::size_t index = 0; index < fPackets.size(); ++index) {
    TPacket& packet = fPackets[index];
    const TPacketKind& kind = PacketKinds[index];
    packet.CheckBox = boxes[index];
    packet.Caption = packet.CheckBox->text();
    packet.Table = Store()->Tables().Find(administrator ? kind.operatorTable : kind.table);
    // Where the main window has no command of its own for the kind, the packet's table says whether it is traded.
    const TAction* action = ShellServices().FindAction(kind.action);
    packet.Enabled = packet.Table && (!action || AccessManager().Accessible(action));
    packet.SwapOrders = packet.Table && packet.Table->Name().contains("SWAP");
    packet.CheckBox->setVisible(packet.Enabled);
    packet.CheckBox->setChecked(packet.Enabled);
    if (!packet.Table) continue;
    packet.Columns = std::make_unique<TRMOrdersColumns>(packet.Table, kind.negdeal);
    packet.cEntryStatus = packet.Table->Columns().Find("SYS_ENTRYSTATUS");
  }
  InitializePackets();

  const auto handle = [this](TVynView*, const TVynEvent& event) {
    if (Counts(event)) ScheduleCalculation(false);
  };
  fOrdersHandler.OnHandle = handle;
  fNegdealsHandler.OnHandle = handle;
  if (TVynTable* orders = Store()->Tables().Find("ORDERS")) fOrdersHandler.SetView(orders->GetDefaultView(true));
  if (TVynTable* deals = Store()->Tables().Find("NEGDEALS")) fNegdealsHandler.SetView(deals->GetDefaultView(true));
  if (TVynTable* positions = Store()->Tables().Find("POSITIONS")) {
    fPositionsView = positions->Select({}, {}, [this](TVynView*, TVynRecord* row, bool& accept) {
      accept = !fBankAcc.isEmpty() && row->AsString("BANKACCID") == fBankAcc;
    });
    fPositionsHandler.OnHandle = handle;
    fPositionsHandler.SetView(fPositionsView.get());
  }
  for (TKelmaNumberEdit* edit : fAssetEdits) edit->SetAsDouble(0);
  ClearCalcResults(true);
}

void TdlgPlannedOpsEx::BeforeDestruction() {
  StopWaitingForSettleCodes();
  Timer->stop();
  fOrdersHandler.SetView(nullptr);
  fNegdealsHandler.SetView(nullptr);
  fPositionsHandler.SetView(nullptr);
  fPositionsView.reset();
  for (TPacket& packet : fPackets) {
    packet.Handler.SetView(nullptr);
    packet.View.reset();
  }
  TdlgRiskBase::BeforeDestruction();
}

void TdlgPlannedOpsEx::InitializePackets() {
  for (TPacket& packet : fPackets) {
    if (!packet.Enabled) continue;
    packet.View = packet.Table->Select(
        {}, {}, [this, &packet](TVynView*, TVynRecord* row, bool& accept) { accept = AcceptPacket(packet, *row); });
    packet.Handler.OnHandle = [this](TVynView*, const TVynEvent& event) {
      if (Counts(event)) UpdatePackets();
    };
    packet.Handler.SetView(packet.View.get());
  }
  UpdatePackets();
}

bool TdlgPlannedOpsEx::AcceptPacket(const TPacket& packet, const TVynRecord& row) const {
  if (packet.cEntryStatus && row.AsString(packet.cEntryStatus) == "Y") return false;
  const TRMOrdersColumns& columns = *packet.Columns;
  if (!packet.SwapOrders) {
    const double price = columns.Price && !row.GetIsNullC(columns.Price) ? row.AsDouble(columns.Price) : 0;
    if (price == 0) {
      const TVynTable* securities = Store()->Tables().Find("SECURITIES");
      const TVynRecord* security =
          securities ? securities->Records().Find({row.GetDataN("SECBOARD"), row.GetDataN("SECCODE")}) : nullptr;
      if (!security || !IsFixingSecurity(security).Fixing) return false;
    }
  }
  if (columns.FirmID) {
    QString firm = row.AsString(columns.FirmID);
    if (firm.isEmpty()) firm = Manager()->FirmID();
    if (firm != FirmKey()) return false;
  }
  return columns.Account && fAccounts.contains(row.AsString(columns.Account));
}

void TdlgPlannedOpsEx::UpdatePackets() {
  for (TPacket& packet : fPackets) {
    if (!packet.View) continue;
    const int count = packet.View->Records().Count();
    // A caption that takes lines on a narrow screen keeps the count with its unit.
    const QString number = QString::number(count);
    packet.CheckBox->setText(Format(Pluralize(NumberOfOrders(), count), packet.Caption, count)
                                 .replace("(" + number + ' ', "(" + number + QChar::Nbsp));
    SetBold(packet.CheckBox, count > 0 && packet.CheckBox->isChecked());
  }
  ScheduleCalculation(true);
}

void TdlgPlannedOpsEx::UpdateFilters() {
  fAccounts.clear();
  const TmdlPositions* module = TmdlPositions::Find();
  if (frmFirmBankAcc->BankAccLookup()->CurrentRow() && module && module->Data()) {
    try {
      fAccounts = module->Data()->GetAccountList(FirmKey(), BankAccKey());
      SetManualMode(IsAdministratorUser());
    } catch (const ELackOfData& error) {
      fAccounts.clear();
      SetManualMode(true);
      if (isVisible()) TPositions::ShowLackOfDataError(this, error);
    }
  }
  for (TPacket& packet : fPackets) {
    if (packet.View) packet.View->Refresh();
  }
  if (fPositionsView) fPositionsView->Refresh();
  UpdatePackets();
}

void TdlgPlannedOpsEx::SetManualMode(bool manual) {
  fManualMode = manual;
  btnCalculate->setVisible(manual);
}

void TdlgPlannedOpsEx::ScheduleCalculation(bool immediate) {
  if (fManualMode) {
    if (immediate) ClearCalcResults(false);
    return;
  }
  Timer->stop();
  if (immediate) return Timer->start();
  // Ticks, as a clock set back or forward must neither hold the calculation back nor hurry it.
  const std::int64_t now = TickCount();
  if (fLastCallTime != 0 && now - fLastCallTime > LongestDelayMs) {
    fNeedToCalculate = true;
    return;
  }
  if (fLastCallTime == 0) fLastCallTime = now;
  Timer->start();
}

void TdlgPlannedOpsEx::UpdateActions() {
  TdlgRiskBase::UpdateActions();
  if (BankAccKey() != fBankAcc) {
    fBankAcc = BankAccKey();
    UpdateFilters();
    if (fManualMode) ClearCalcResults(true);
  }
  Calculate->setEnabled(frmFirmBankAcc->IsReady(true) && !FindRefusedBox(this));
  if (fNeedToCalculate && Calculate->isEnabled()) ExecuteCalculate();
}

void TdlgPlannedOpsEx::ExecuteCalculate() {
  fNeedToCalculate = false;
  if (fCalcInProgress) return;
  fCalcInProgress = true;
  fLastCallTime = 0;
  const auto finish = qScopeGuard([this] { fCalcInProgress = false; });
  // No result stands for an amount that the user typed and the box refuses.
  if (BankAccKey().isEmpty() || FindRefusedBox(this)) return ClearCalcResults(true);

  const TRiskOutcome outcome = Compute([&] {
    TUTLProvider& provider = Provider();
    const TRMWealth& wealth = provider.GetWealth(FirmKey(), BankAccKey());
    TRMCalculator calculator = provider.NewCalculator(wealth.FirmID, wealth.Number);
    for (std::size_t index = 0; index < fPackets.size(); ++index) {
      const TPacket& packet = fPackets[index];
      if (!packet.Enabled || !packet.View || !packet.CheckBox->isChecked()) continue;
      for (const TVynRecord* row : packet.View->Records()) {
        provider.FeedOrder(calculator, *row, *packet.Columns, cbOrdersAsTrades->isChecked(),
                           [&](TRMOrder& order) { CompleteOrder(order, *row, index, wealth.Number); });
      }
    }
    const double before = calculator.Calculate() - calculator.UTSLMaxLimit;
    SetResult(lbUnifiedLimit, MoneyToDisplayStr(before < 0 ? -before : 0, true, 2), Qt::black, true);
    for (std::size_t index = 0; index < fAssetEdits.size(); ++index) {
      // The order of the assets decides nothing, but is kept as the engine books them.
      const std::size_t edit = static_cast<std::size_t>(
          std::ranges::find(CollateralOf, std::string_view(CollateralAssets[index])) - CollateralOf.begin());
      // An amount of 0 adds nothing, whether or not the clearing system knows the asset.
      if (fAssetEdits[edit]->IsZeroOrNull()) continue;
      TRMOrderHandler::AlterCollateral(calculator, uamAppend, DefaultRiskAccount, CollateralAssets[index],
                                       DecimalRoundMoney(fAssetEdits[edit]->AsDouble(), 2, drHalfUp));
    }
    const double after = calculator.Calculate() - calculator.UTSLMaxLimit;
    UnifiedLimitAfter->setText(after < 0 ? sCollateralLack : sCollateralExcess);
    SetResult(lbUnifiedLimitAfter, MoneyToDisplayStr(std::abs(after), true, 2),
              after < 0 ? QColor(LackColor) : QColor(Qt::black), true);
    SetTextColor(lblOrderCount, Qt::black);
    SetTextColor(lblNegdealCount, Qt::black);
    lblOrderCount->setText(FormatDouble(calculator.ActiveOrders, 0));
    lblNegdealCount->setText(FormatDouble(calculator.ActiveNegdeals + calculator.ActiveSecTransfers, 0));
  });
  // What was asked about rows that have gone is of no more use; an answer still to come is dropped when it does.
  std::erase_if(fAsked, [this](const auto& asked) { return asked.second.Commission && !FindRow(asked.first); });
  if (outcome == roDone) {
    SetManualMode(IsAdministratorUser());
  } else {
    SetManualMode(true);
  }
  if (outcome == roOverflow) {
    ClearCalcResults(false);
    lbUnifiedLimit->setText(OverflowText());
    lbUnifiedLimitAfter->setText(lbUnifiedLimit->text());
  }
}

void TdlgPlannedOpsEx::CompleteOrder(TRMOrder& order, const TVynRecord& row, std::size_t packet,
                                     const QString& bankAcc) {
  const TKelmaIface* market = Manager()->Market();
  if (ISecSettleCodes* codes = market ? market->SecSettleCodes.get() : nullptr) {
    TDateTime date = order.SettleDate;
    const Variant code = order.SettleCode.isEmpty() ? Variant() : Variant(order.SettleCode);
    if (codes->GetSettleDate(row.GetDataN("SECBOARD"), row.GetDataN("SECCODE"), code, {}, date, nullptr, this) ==
        scLoading) {
      ++fRequestCount;
    }
    order.SettleDate = date;
  }
  order.BankAccID = bankAcc;
  const TRMOrdersColumns& columns = *fPackets[packet].Columns;
  TPositions* risk = Risk();
  if (!columns.Commission || !row.GetIsNullC(columns.Commission) || !risk) return;
  if (!risk->AffectsTPlusCommission(order) || !risk->CanQueryCommission(order.IsNegdeal)) return;
  // A row is asked about once, until its values change; an answer without a figure counts as none.
  const TRowKey key{packet, row.RowID()};
  const QString values = ValuesOf(row);
  if (const auto asked = fAsked.find(key); asked != fAsked.end() && asked->second.Values == values) {
    order.Commission = asked->second.Commission.value_or(0);
    return;
  }
  fAsked[key] = {.Values = values};
  if (risk->QueryCommission(
          order.RepoFlag, order.IsNegdeal, TPositions::CommissionParams(order), this,
          [this, key, values](std::optional<double> commission) { CommissionLoaded(key, values, commission); })) {
    ++fRequestCount;
  } else {
    fAsked[key].Commission = 0;
  }
}

void TdlgPlannedOpsEx::CommissionLoaded(TRowKey key, const QString& values, std::optional<double> commission) {
  fRequestCount = std::max(fRequestCount - 1, 0);
  const auto asked = fAsked.find(key);
  if (asked == fAsked.end() || asked->second.Values != values) return;
  // The row may have gone, or changed, while the engine answered: then the answer is about nothing that is left.
  TVynRecord* live = FindRow(key);
  if (!live || ValuesOf(*live) != values) {
    fAsked.erase(asked);
  } else if (commission) {
    // The row carries its commission from now on, so that no calculation asks about it again.
    fAsked.erase(asked);
    const TVynColumn* column = live->Table()->Columns().Find("COMMISSION");
    live->Modify([&] { live->SetDataC(column, *commission); });
  } else {
    asked->second.Commission = 0;
  }
  if (fRequestCount == 0) fNeedToCalculate = true;
}

TVynRecord* TdlgPlannedOpsEx::FindRow(TRowKey key) const {
  const TVynTable* table = fPackets[key.first].Table;
  return table ? table->Records().FindRowID(key.second) : nullptr;
}

void TdlgPlannedOpsEx::SettleCodesLoaded(bool, const TVynParams&) {
  fRequestCount = std::max(fRequestCount - 1, 0);
  if (fRequestCount == 0) fNeedToCalculate = true;
}

void TdlgPlannedOpsEx::ClearCalcResults(bool showNotCalculated) {
  for (QLineEdit* edit : {lbUnifiedLimit, lbUnifiedLimitAfter}) {
    SetTextColor(edit, InfoFontColor());
    SetBold(edit, false);
    if (showNotCalculated) edit->clear();
  }
  for (QLabel* label : {lblOrderCount, lblNegdealCount}) {
    SetTextColor(label, InfoFontColor());
    if (showNotCalculated) label->setText("-");
  }
}

}  // namespace salvent
