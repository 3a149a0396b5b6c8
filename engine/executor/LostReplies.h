#pragma once

#include <set>
#include <vector>

#include <QObject>

#include "engine/jobs/MessageJobs.h"
#include "platform/DateTime.h"

namespace salvent {

class TQelExecutor;

/// The orders whose answer was lost with the link after they had left, so that they may have run. Once the session is
/// back it reads the orders afresh, finds each such order among them by what it was sent with, marks its row of the
/// transaction log and tells the user whether it ran. Main thread only.
class TLostReplies final : public QObject {
public:
  explicit TLostReplies(TQelExecutor& executor) : fExecutor(executor) {}

  /// Whether the transaction enters a new order, which the orders will show if it ran.
  static bool EntersOrder(const TKelmaExecuteJob& job);

  /// Takes a transaction whose outcome is unknown, if it entered an order, and only once. The orders that the store
  /// holds by then are older than it.
  void Add(const TKelmaExecuteJob& job);
  /// Reads the orders once for each session in which some are still to be found. To be called while the principal
  /// session is established.
  void SessionReady();
  void Disconnected() { fAsked = false; }
  bool Empty() const { return fLost.empty(); }

private:
  struct TLost {
    TVynParams Params;
    TDateTime Sent = 0;            ///< The engine's time when it was logged; 0 when that was unknown.
    int TransNo = 0;               ///< Its row of the transaction log; 0 for none.
    std::set<std::int64_t> Known;  ///< The orders of those values that were there before.
  };

  void OrdersRead(const TKelmaJob& job);
  /// The order that it became, or null.
  const TVynRecord* FindOrder(const TLost& lost, const std::set<std::int64_t>& taken) const;
  bool Matches(const TLost& lost, const TVynRecord& order) const;
  /// Marks the row of the transaction log, and returns what the user is told.
  QString Resolve(const TLost& lost, const TVynRecord* order) const;
  /// "Buy 5 USDRUB_TOM at 92.5000"
  static QString Describe(const TVynParams& params);

  TQelExecutor& fExecutor;
  std::vector<TLost> fLost;
  std::weak_ptr<const TKelmaJob> fLastAdded;
  bool fAsked = false;
};

}  // namespace salvent
