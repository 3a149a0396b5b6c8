#include "ui/shell/session/DataHandlers.h"

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/QELTables.h"
#include "engine/tables/SecuritiesTable.h"
#include "platform/DateTime.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/helpers/VynHelpers.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tools/viewers/MessageViewer.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/render/Formatters.h"
#include "ui/controls/render/ShaderManager.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/commands/DataCommands.h"
#include "ui/shell/signals/SignalCommands.h"
#include "ui/transactions/framework/TransConfirmation.h"

namespace salvent {
namespace {

// The change indexes that the interface gives the fields of the securities.
constexpr std::uint32_t WarnPriceChanged = 1;
constexpr std::uint32_t LastChanged = 2;
constexpr std::uint32_t ValTodayChanged = 4;

/// The messages' place in the signals menu: first.
constexpr int MessagesSignalPosition = 10;

/// SENTRECV of a message that the user sent, and of one that came from somebody else.
constexpr std::array Directions = {u'S', u'R'};

TVynTable* TableOf(TfmBaseMain& main, const QString& action) {
  auto* browse = qobject_cast<TVynBrowseAction*>(main.FindAction(action));
  return browse ? main.MainStore().Tables().GetTable(browse->Table) : nullptr;
}

bool IsEmptyText(const TVynRecord& row, const TVynColumn* column) {
  return !column || row.AsString(column).trimmed().isEmpty();
}

}  // namespace

TDataHandlers::TDataHandlers(TfmBaseMain& main) : TShellModule(main) {}

void TDataHandlers::FormCreate() {
  fPendingWatch.OnHandle = [this](TVynView*, const TVynEvent& event) { PendingMessageChanged(event); };
  const auto bind = [this](const char* action, void (TDataHandlers::*format)(const TVynCell&) const) {
    auto* browse = qobject_cast<TVynBrowseAction*>(Main.FindAction(action));
    if (browse && !browse->OnFormat) browse->OnFormat = [this, format](const TVynCell& cell) { (this->*format)(cell); };
  };
  bind("Secs", &TDataHandlers::SecsFormat);
  bind("BCMessages", &TDataHandlers::BCMessagesFormat);
  bind("TransLog", &TDataHandlers::TransLogFormat);
  bind("TradeTime", &TDataHandlers::TradeTimeFormat);
  if (auto* schedule = qobject_cast<TVynBrowseAction*>(Main.FindAction("TradeTime"));
      schedule && !schedule->OnGetText) {
    schedule->OnGetText = [this](TVynGridColumn* column, TVynRecord* row, QString& text) {
      TradeTimeGetText(column, row, text);
    };
  }
  if (auto* messages = qobject_cast<TVynBrowseAction*>(Main.FindAction("BCMessages")); messages && !messages->OnExecute)
    messages->OnExecute = [this](const PVynContext& context) { BCMessagesExecute(context); };
}

void TDataHandlers::SessionOpening() {
  if (Main.Behaves(ibNoBCMessages)) return;
  if (const auto* messages = qobject_cast<TVynBrowseAction*>(Main.FindAction("BCMessages")))
    UlmarManager().LoadTable(messages->Table);
}

void TDataHandlers::PrepareDrawing() {
  fColumns = {};
  if (TVynTable* log = TableOf(Main, "TransLog")) {
    fColumns.TransLogErrors = log->Columns().GetName("STATUS");
    log->Columns().GetName("PARAMS")->SetFormatter(
        std::make_shared<TTranslogFormatter>(log->Columns().GetName("TRANSACTION"), MainTransactionParams));
  }
  if (TVynTable* securities = TableOf(Main, "Secs")) {
    fColumns.SecsChange = securities->Columns().Find("LASTCHANGE");
    fColumns.SecsSecBoard = securities->Columns().GetName("SECBOARD");
    fColumns.SecsValToday = securities->Columns().Find("VALTODAY");
    fColumns.SecsCrossRate = securities->Columns().Find("CROSSRATE");
    fColumns.SecsCurrId = securities->Columns().Find("CURRENCYID");
    fColumns.SecsCheckMark = securities->Columns().Find("SYS_CHECKMARK");
  }
  if (TVynTable* messages = Main.Behaves(ibNoBCMessages) ? nullptr : TableOf(Main, "BCMessages")) {
    const TVynColumnList& columns = messages->Columns();
    fColumns.BcMsgFrom = columns.GetName("FROMUSER");
    fColumns.BcMsgUrgency = columns.GetName("URGENCY");
    fColumns.BcMsgSentRecv = columns.GetName("SENTRECV");
    fColumns.BcMsgToUser = columns.GetName("TOUSER");
    fColumns.BcMsgToFirm = columns.GetName("TOFIRM");
    fColumns.BcMsgToExchange = columns.Find("TOEXCHANGE");
    fColumns.BcMsgToAll = columns.GetName("TOALL");
    columns.GetName("MSGTEXT")->SetFormatter(std::make_shared<TBCMessageTextFormatter>());
    if (TVynTable* send = Main.MainStore().Tables().GetTable("SYS_PKT_MESSAGE_SEND"))
      send->Columns().GetName("MESSAGE")->SetFormatter(std::make_shared<TMultilineFormatter>());
  }
  if (TVynTable* schedule = TableOf(Main, "Schedule"))
    schedule->Columns().GetName("MESSAGE")->SetFormatter(std::make_shared<TMultilineFormatter>());
  if ((fColumns.Boards = TableOf(Main, "Boards")))
    fColumns.BoardsValToday = fColumns.Boards->Columns().Find("VALTODAY");
}

void TDataHandlers::InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) {
  TActionHost& host = Main.Module<TActionHost>();
  const bool messages = !Main.Behaves(ibNoBCMessages);
  for (const char* action : {"BCMessages", "SendMsg", "AdminMsgPacket"}) {
    if (auto* found = Main.FindContextAction(action)) host.CheckActionPresence(found, messages);
  }

  const auto observe = [&manager](const QString& action, TUpdateEvent handler) {
    auto* browse = qobject_cast<TVynBrowseAction*>(TfmBaseMain::MainForm()->FindAction(action));
    if (TKelmaMessage* table = browse ? manager.FindTable(browse->Table) : nullptr)
      table->AppendObserver(std::make_shared<TMessageObserver>(std::move(handler), true));
  };
  observe("Secs", [this](TKelmaMessage*, TVynRecord* row, TUpdateReason reason, TUpdateMoment moment,
                         std::uint32_t changed) { OnSecsRowChanged(row, reason, moment, changed); });
  if (messages) {
    observe("BCMessages", [this](TKelmaMessage*, TVynRecord* row, TUpdateReason reason, TUpdateMoment moment,
                                 std::uint32_t) { OnBCMessagesRowChanged(row, reason, moment); });
  }
  ObserveAccounts(store, "TRDACC", fUlmarTrdAccCalculator);
  ObserveAccounts(store, "RISK_TRDACC", fRiskTrdAccCalculator);
}

void TDataHandlers::ObserveAccounts(TVynStore& store, const QString& table, TTrdAccCalculator& calculator) {
  TVynTable* bankAccounts = store.Tables().GetTable("BANKACC");
  TKelmaMessage* accounts = UlmarManager().FindTable(table);
  if (!bankAccounts || !accounts || !accounts->VynTable) return;
  calculator.Initialize(*accounts->VynTable, bankAccounts);
  accounts->AppendObserver(std::make_shared<TMessageObserver>(
      [&calculator](TKelmaMessage*, TVynRecord* row, TUpdateReason reason, TUpdateMoment moment, std::uint32_t) {
        if (reason == urInsert && moment == umBefore) calculator.Calculate(row);
      },
      false));
}

void TDataHandlers::SetupSignals(bool reload) {
  auto* messages = qobject_cast<TVynBrowseAction*>(Main.FindAction("BCMessages"));
  if (!messages || Main.Behaves(ibNoBCMessages)) return;
  TSignalItemSettings& settings = Settings().Profile().SignalSettings.SignalBCMsgs();
  Main.Module<TSignalCommands>().SetupSignal(
      *messages, settings, nullptr,
      [this](TKelmaMessage*, TVynRecord* row, TUpdateReason reason, TUpdateMoment moment, std::uint32_t) {
        OnBCMessagesRowChanged(row, reason, moment);
      },
      reload, MessagesSignalPosition, spNone);
  if (!settings.Visible || !settings.Enabled) fNotUrgentBCMessages.clear();
}

void TDataHandlers::BCMessagesExecute(const PVynContext& context) {
  auto* messages = qobject_cast<TVynBrowseAction*>(Main.FindAction("BCMessages"));
  TSignalManager& signals = Main.Module<TSignalCommands>().Signals();
  if (!fNotUrgentBCMessages.empty() && Settings().Profile().SignalSettings.SignalBCMsgs().Enabled && messages) {
    Main.SignalManagerBeginUpdate();
    for (const std::uint32_t id : fNotUrgentBCMessages) signals.RemoveEvent(*messages, id, false);
    Main.Module<TSignalCommands>().SignalManagerEndUpdate();
  }
  fNotUrgentBCMessages.clear();
  const bool fromSignal = TSignalManager::Invoking() && TSignalManager::Invoking()->Action() == messages;
  Main.Execute(context);
  if (!fromSignal || !fColumns.BcMsgUrgency) return;
  // From the signal, the newest urgent message that is still unread comes up too.
  TVynTable* table = TableOf(Main, "BCMessages");
  if (!table) return;
  for (TVynRecord* row : table->Records().Reversed()) {
    if (row->AsString(fColumns.BcMsgUrgency) == "U" && row->RowFlags().Has(rfHighlight)) {
      TdlgViewMessage::Instance()->Display(row, false);
      break;
    }
  }
}

void TDataHandlers::OnKelmaStoreReset(TVynStore& /*store*/) {
  fColumns = {};
  SetPendingUrgentMessage(nullptr);
}

void TDataHandlers::SessionClosed() {
  SetPendingUrgentMessage(nullptr);
  fNotUrgentBCMessages.clear();
}

void TDataHandlers::HalfSecondTimer(unsigned /*tick*/) {
  TVynRecord* row = std::exchange(fPendingUrgentMessage, nullptr);
  fPendingWatch.SetView(nullptr);
  if (row) TdlgViewMessage::Instance()->Display(row, false);
  if (const TTradeTimeTable* schedule = Schedule(); schedule && UlmarManager().State() == kcsConnected)
    schedule->UpdateLifeTime();
}

const TTradeTimeTable* TDataHandlers::Schedule() const {
  const TKelmaIface* market = UlmarManager().Market();
  return market ? market->TradeTimeTable.get() : nullptr;
}

// Securities.

void TDataHandlers::OnSecsRowChanged(TVynRecord* row, TUpdateReason reason, TUpdateMoment moment,
                                     std::uint32_t changed) {
  if (reason == urUpdate && moment == umBefore && (changed & WarnPriceChanged))
    UlmarManager().UpdateSecsValidationFlag(row, nullptr, false);
  if (reason == urUpdate && moment == umAfter && (changed & LastChanged) && fColumns.SecsChange &&
      !row->GetIsNullC(fColumns.SecsChange)) {
    Main.Shader().Highlight(row);
  }
  if (reason == urInsert && (moment == umAfter || moment == umCache)) IncrementValToday(*row, false);
  if (reason == urUpdate && moment == umBefore && (changed & ValTodayChanged)) IncrementValToday(*row, true);
  if (reason == urInsert && (moment == umBefore || moment == umCache) && fColumns.SecsCheckMark)
    Main.Module<TDataCommands>().SetupSecurityMark(row);
  if (reason == urInsert && moment == umBefore) {
    if (const TKelmaIface* market = UlmarManager().Market(); market && market->SecuritiesTable)
      market->SecuritiesTable->UpdateLotSize(row);
  }
}

void TDataHandlers::IncrementValToday(TVynRecord& row, bool isUpdate) {
  const TVynColumn* valToday = fColumns.SecsValToday;
  if (!valToday || row.GetIsNullC(valToday)) return;
  std::int64_t delta = row.GetDataC(valToday).ToInt64();
  if (isUpdate && !row.GetOldC(valToday).IsNull()) delta -= row.GetOldC(valToday).ToInt64();
  // A turnover that went down, as after a correction, takes nothing from the board's.
  if (delta <= 0) return;

  const double rate = CrossRate(row);
  TVynRecord* board = nullptr;
  if (fColumns.SecsSecBoard->IsLookupKey()) {
    board = row.GetAsRowC(fColumns.SecsSecBoard);
  } else if (fColumns.Boards) {
    board = fColumns.Boards->Records().Find({row.GetDataC(fColumns.SecsSecBoard)});
  }
  if (!board || !fColumns.BoardsValToday) return;
  board->Modify([&] {
    board->SetDataC(fColumns.BoardsValToday,
                    board->GetDataC(fColumns.BoardsValToday).ToDouble() + static_cast<double>(delta) * rate);
  });
}

double TDataHandlers::CrossRate(TVynRecord& row) const {
  const TVynColumn* crossRate = fColumns.SecsCrossRate;
  if (crossRate && !row.GetIsNullC(crossRate)) return row.GetDataC(crossRate).ToDouble();
  double rate = 1;
  if (const TVynColumn* currency = fColumns.SecsCurrId) {
    const TKelmaIface* market = UlmarManager().Market();
    const TCurrencyTable* currencies = market ? market->CurrencyTable.get() : nullptr;
    if (currencies) {
      const TVynRecord* currencyRow =
          currency->IsLookupKey() ? row.GetAsRowC(currency) : currencies->Find(row.GetDataC(currency));
      rate = currencies->GetRate(currencyRow);
    }
  }
  if (crossRate) WriteToRow(row, [&] { row.SetDataC(crossRate, rate); });
  return rate;
}

// Messages.

void TDataHandlers::OnBCMessagesRowChanged(TVynRecord* row, TUpdateReason reason, TUpdateMoment moment) {
  if (reason != urInsert || !fColumns.BcMsgFrom) return;
  const bool fromOther = row->AsString(fColumns.BcMsgFrom) != UlmarManager().UserID();
  if (moment == umBefore) {
    row->SetDataC(fColumns.BcMsgSentRecv, QString(Directions[fromOther ? 1 : 0]));
    const bool toAll = IsEmptyText(*row, fColumns.BcMsgToUser) && IsEmptyText(*row, fColumns.BcMsgToFirm) &&
                       IsEmptyText(*row, fColumns.BcMsgToExchange);
    row->SetDataC(fColumns.BcMsgToAll, QString(toAll ? u'Y' : u'N'));
    return;
  }
  if (!fromOther) return;
  if (moment == umAfter) row->SetRowFlags(row->RowFlags() + rfHighlight);
  TTEProfile& profile = Settings().Profile();
  const bool urgent = fColumns.BcMsgUrgency && row->AsString(fColumns.BcMsgUrgency) == "U";
  const bool unread = row->RowFlags().Has(rfHighlight);
  const bool replay = profile.SignalSettings.Replay;
  // A message restored from the cache signals quietly, unless the user asks to replay, or it is urgent and unread.
  const bool quiet = moment == umCache && !(urgent && unread) && !replay;
  if (IsMultiPartMessageContinuation(row)) return;
  Main.SignalManagerBeginUpdate();
  if (!urgent) fNotUrgentBCMessages.push_back(row->RowID());
  auto* messages = qobject_cast<TVynBrowseAction*>(Main.FindAction("BCMessages"));
  if (messages && profile.SignalSettings.SignalBCMsgs().Enabled)
    Main.Module<TSignalCommands>().Signals().SignalEvent(*messages, row, quiet);
  if (urgent && !quiet && profile.ShowUrgentMessages && !fPendingUrgentMessage) SetPendingUrgentMessage(row);
}

void TDataHandlers::SetPendingUrgentMessage(TVynRecord* row) {
  fPendingUrgentMessage = nullptr;
  fPendingWatch.SetView(row && row->Table() ? row->Table()->PrimaryView() : nullptr);
  fPendingUrgentMessage = row;
}

void TDataHandlers::PendingMessageChanged(const TVynEvent& event) {
  if (!fPendingUrgentMessage) return;
  const bool gone = event.Reason == evSourceChange ||
                    (event.Reason == evRecordDelete && event.Origin == fPendingUrgentMessage) ||
                    (event.Reason == evStatusChange && PositionOf(fPendingWatch.View(), fPendingUrgentMessage) < 0);
  if (gone) SetPendingUrgentMessage(nullptr);
}

// Colours.

void TDataHandlers::SecsFormat(const TVynCell& cell) const {
  const TVynRecord* row = cell.Record();
  if (!row || !row->RowFlags().Has(rfHighlight) || !fColumns.SecsChange || row->GetIsNullC(fColumns.SecsChange)) return;
  const double change = row->GetDataC(fColumns.SecsChange).ToDouble();
  if (change > 0) cell.ApplyColors("Up");
  if (change < 0) cell.ApplyColors("Down");
}

void TDataHandlers::BCMessagesFormat(const TVynCell& cell) const {
  const TVynRecord* row = cell.Record();
  if (!row || !fColumns.BcMsgFrom) return;
  if (row->AsString(fColumns.BcMsgFrom) == UlmarManager().UserID()) cell.ApplyColors("SentMessages");
  if (row->RowFlags().Has(rfHighlight)) cell.Canvas.Font.setBold(true);
}

void TDataHandlers::TransLogFormat(const TVynCell& cell) const {
  const TVynRecord* row = cell.Record();
  if (row && fColumns.TransLogErrors && row->AsString(fColumns.TransLogErrors) == "N") cell.ApplyColors("Errors");
}

void TDataHandlers::TradeTimeFormat(const TVynCell& cell) const {
  const TTradeTimeTable* schedule = Schedule();
  const TVynColumn* column = cell.Column();
  if (schedule && column && column == schedule->cTime && schedule->IsEventUnconfirmed(cell.Record()))
    cell.ApplyColors("Confirm");
}

void TDataHandlers::TradeTimeGetText(const TVynGridColumn* column, const TVynRecord* row, QString& text) const {
  const TTradeTimeTable* schedule = Schedule();
  if (!schedule || !row || !column || column->Binding() != schedule->cTime) return;
  if (schedule->IsEventWithoutTime(row)) {
    text.clear();
  } else if (schedule->IsEventUnconfirmed(row)) {
    // Counts down until the event is due; the row is posted again every half second.
    text = TimeToStr(schedule->GetEventLifeTime(UlmarManager().SystemDateTime(), row));
  }
}

}  // namespace salvent
