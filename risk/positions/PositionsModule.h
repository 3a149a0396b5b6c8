#pragma once

#include <memory>
#include <vector>

#include "risk/positions/BankAccIDCalculator.h"
#include "risk/positions/PositionLoader.h"
#include "risk/positions/Positions.h"
#include "risk/positions/PositionsData.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class TExpressionLibrary;
class TKelmaJob;

/// Keeps the risk and position tables loaded while a session is open, and answers the order dialogs' questions about
/// the single limit through the installed IOrderRisk. It also keeps the central rates that the expression function
/// CentralRate gives, the settlement balances of the positions and the swaps' annual rates (the installed
/// ISwapYieldConverter).
class TmdlPositions : public TShellModule {
  Q_OBJECT

public:
  explicit TmdlPositions(TfmBaseMain& main);
  ~TmdlPositions() override;

  /// The module of the main window; null when there is none.
  static TmdlPositions* Find();

  void OnKelmaStoreCreate(TVynStore& store) override;
  void SessionOpened() override;
  void SessionClosed() override;
  void OnKelmaStoreReset(TVynStore& store) override;

  /// Null while no store is bound.
  TPositions* Positions() const { return fPositions.get(); }
  /// Null while no store is bound.
  TPositionsData* Data() const { return fData.get(); }
  /// Null while no session is open.
  TPositionLoader* GetPositionLoader() const { return fPositionLoader.get(); }

private:
  struct TLoad {
    QString Table;
    int SystemIndex = 0;
    bool Done = false;
    int RefreshCount = 0;  ///< The session's count when the load finished.
  };

  bool Ready() const;
  void TableLoaded(std::size_t index, const TKelmaJob& job);
  bool QueryCommission(TCcpRepoFlag repoFlag, bool negdeal, const TVynParams& params, const QObject* receiver,
                       std::function<void(std::optional<double>)> done);

  std::unique_ptr<TPositions> fPositions;
  std::unique_ptr<TPositionsData> fData;
  std::shared_ptr<TExpressionLibrary> fLibrary;
  std::vector<std::unique_ptr<TBankAccIDCalculator>> fBankAccIDs;
  std::vector<TLoad> fLoads;
  std::unique_ptr<TPositionLoader> fPositionLoader;
  /// The positions that the user's own orders are sized by.
  std::shared_ptr<IPositionFutures> fOwnPositions;
  std::uint64_t fSession = 0;  ///< Counts the sessions, so that the loads of a closed one are dropped.
};

}  // namespace salvent
