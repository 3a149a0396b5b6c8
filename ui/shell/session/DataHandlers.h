#pragma once

#include <cstdint>
#include <vector>

#include "engine/model/MessageObserver.h"
#include "store/tables/VynColumn.h"
#include "store/views/VynViewLink.h"
#include "ui/controls/values/TrdAccCalculator.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

struct TTradeTimeTable;
struct TVynCell;
class TVynGridColumn;

/// Keeps the session's securities, exchange messages and trading accounts in shape as their rows arrive: the
/// validation text, the highlight of a new last price, the turnover of each board, the direction of a message and
/// whether it went to all, the unread mark, and the calculated columns of the accounts. It also colours their windows,
/// and counts down the events of the trading schedule that wait for their confirmation.
class TDataHandlers : public TShellModule {
  Q_OBJECT

public:
  explicit TDataHandlers(TfmBaseMain& main);

  void FormCreate() override;
  /// Loads the exchange's messages, whose rows are marked and signalled as they come.
  void SessionOpening() override;
  void PrepareDrawing() override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;
  /// Watches the messages in the signals menu, as the profile asks.
  void SetupSignals(bool reload) override;
  void OnKelmaStoreReset(TVynStore& store) override;
  /// Pops the urgent message that came last up in the message viewer.
  void HalfSecondTimer(unsigned tick) override;
  void SessionClosed() override;

  void OnSecsRowChanged(TVynRecord* row, TUpdateReason reason, TUpdateMoment moment, std::uint32_t changed);
  void OnBCMessagesRowChanged(TVynRecord* row, TUpdateReason reason, TUpdateMoment moment);

private:
  /// What the handlers and the colouring read, looked up once a session.
  struct TColumns {
    TVynColumn* SecsChange = nullptr;
    TVynColumn* SecsSecBoard = nullptr;
    TVynColumn* SecsValToday = nullptr;
    TVynColumn* SecsCrossRate = nullptr;
    TVynColumn* SecsCurrId = nullptr;
    TVynColumn* SecsCheckMark = nullptr;
    TVynColumn* BcMsgFrom = nullptr;
    TVynColumn* BcMsgUrgency = nullptr;
    TVynColumn* BcMsgSentRecv = nullptr;
    TVynColumn* BcMsgToUser = nullptr;
    TVynColumn* BcMsgToFirm = nullptr;
    TVynColumn* BcMsgToExchange = nullptr;
    TVynColumn* BcMsgToAll = nullptr;
    TVynTable* Boards = nullptr;
    TVynColumn* BoardsValToday = nullptr;
    TVynColumn* TransLogErrors = nullptr;
  };

  void IncrementValToday(TVynRecord& row, bool isUpdate);
  double CrossRate(TVynRecord& row) const;
  void ObserveAccounts(TVynStore& store, const QString& table, TTrdAccCalculator& calculator);

  void SecsFormat(const TVynCell& cell) const;
  void BCMessagesFormat(const TVynCell& cell) const;
  void TransLogFormat(const TVynCell& cell) const;
  /// The trading schedule marks the time of an event that waits for its confirmation, and shows the time left until it.
  void TradeTimeFormat(const TVynCell& cell) const;
  void TradeTimeGetText(const TVynGridColumn* column, const TVynRecord* row, QString& text) const;
  /// The principal session's schedule; null without its interface.
  const TTradeTimeTable* Schedule() const;

  /// Takes the unread ordinary messages out of the signal, and opens the messages window.
  void BCMessagesExecute(const PVynContext& context);
  void SetPendingUrgentMessage(TVynRecord* row);
  void PendingMessageChanged(const TVynEvent& event);

  TColumns fColumns;
  /// An urgent message waiting for the next tick; forgotten as soon as it leaves its table.
  TVynRecord* fPendingUrgentMessage = nullptr;
  TVynViewHandler fPendingWatch;
  /// Ordinary messages of other users that came since the messages window was last opened, by row id.
  std::vector<std::uint32_t> fNotUrgentBCMessages;
  TTrdAccCalculator fUlmarTrdAccCalculator;
  TTrdAccCalculator fRiskTrdAccCalculator;
};

}  // namespace salvent
