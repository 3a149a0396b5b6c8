#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "engine/settlement/SettleCodes.h"
#include "risk/calculator/orders/Order.h"
#include "risk/whatif/RiskDialog.h"
#include "store/views/VynViewLink.h"
#include "ui/controls/basic/WrappedCheckBox.h"

namespace salvent {

class TKelmaNumberEdit;
struct TRMOrdersColumns;

/// "Calculation of Collateral for Operations": how much collateral the orders and negotiated deals prepared in the
/// packets would need once placed, or once traded, and whether the collateral that the user plans to add covers it.
/// It works the figures out again by itself after every change, unless the user is an administrator or the last
/// calculation failed; then F9 does.
class TdlgPlannedOpsEx : public TdlgRiskBase, private ISettleCodesObserver {
  Q_OBJECT

public:
  explicit TdlgPlannedOpsEx(const TTransDialogArgs& args);
  ~TdlgPlannedOpsEx() override;

  void UpdateActions() override;
  bool ManualMode() const { return fManualMode; }
  /// The commission requests that have been sent and not answered.
  int PendingRequests() const { return fRequestCount; }

  /// The nine currencies and metals of the planned collateral, in the order in which it is added.
  static constexpr std::array<const char*, 9> CollateralAssets = {"EUR", "RUB", "USD", "CNY", "GLD",
                                                                  "SLV", "BYN", "GBP", "HKD"};

protected:
  void FormCreate() override;
  void BeforeDestruction() override;

private:
  struct TPacket {
    QCheckBox* CheckBox = nullptr;
    QString Caption;
    bool Enabled = false;
    bool SwapOrders = false;
    TVynTable* Table = nullptr;
    std::unique_ptr<TRMOrdersColumns> Columns;
    TVynColumn* cEntryStatus = nullptr;
    TVynViewPtr View;
    TVynViewHandler Handler;
  };
  /// A packet's row, by the packet's index and the row's id: a new row never takes the place of one that has gone.
  using TRowKey = std::pair<std::size_t, std::uint32_t>;
  /// What was asked of the engine for a packet's row, by its values at the time.
  struct TAsked {
    QString Values;
    std::optional<double> Commission;  ///< None until the answer comes.
  };

  void SettleCodesLoaded(bool success, const TVynParams& params) override;

  void InitializePackets();
  void UpdatePackets();
  void UpdateFilters();
  bool AcceptPacket(const TPacket& packet, const TVynRecord& row) const;
  /// After a change of the user's at once, after one of the engine's within 5 seconds, as the changes stop.
  void ScheduleCalculation(bool immediate);
  void ExecuteCalculate();
  void CompleteOrder(TRMOrder& order, const TVynRecord& row, std::size_t packet, const QString& bankAcc);
  TVynRecord* FindRow(TRowKey key) const;
  void CommissionLoaded(TRowKey key, const QString& values, std::optional<double> commission);
  void ClearCalcResults(bool showNotCalculated);
  void SetManualMode(bool manual);
  bool IsAdministratorUser() const;

  QGroupBox* PlannedOps = Add<QGroupBox>("PlannedOps", "Planned operations (orders in \"Enter Packet\" dialog)");
  // Their captions, with the count of each kind, take lines where the screen is too narrow for the row.
  QCheckBox* cbOrders = Add<TWrappedCheckBox>("cbOrders", "Orders");
  QCheckBox* cbSwapOrders = Add<TWrappedCheckBox>("cbSwapOrders", "SWAP orders");
  QCheckBox* cbNegdeals = Add<TWrappedCheckBox>("cbNegdeals", "Negdeals");
  QCheckBox* cbSwapNegdeals = Add<TWrappedCheckBox>("cbSwapNegdeals", "SWAP negdeals");
  QPushButton* btnEdit = AddButton("btnEdit", "Edit...");
  QLabel* UnifiedLimit = Add<QLabel>("UnifiedLimit", "Required additional collateral in ${curr_id}:");
  QLineEdit* lbUnifiedLimit = MakeResultEdit(Add<QLineEdit>("lbUnifiedLimit"));
  QCheckBox* cbOrdersAsTrades = Add<QCheckBox>(
      "cbOrdersAsTrades", "Assume that all orders are matched and trades are concluded (close position mode)");
  QGroupBox* CollateralCurr = Add<QGroupBox>("CollateralCurr", "Choose additional collateral currencies, assets");
  std::array<QLabel*, 9> fAssetLabels{};
  std::array<TKelmaNumberEdit*, 9> fAssetEdits{};
  QLabel* UnifiedLimitAfter =
      Add<QLabel>("UnifiedLimitAfter", "Lack of collateral in ${curr_id}:|Excess of collateral in ${curr_id}:");
  QLineEdit* lbUnifiedLimitAfter = MakeResultEdit(Add<QLineEdit>("lbUnifiedLimitAfter"));
  QLabel* OrderCount = Add<QLabel>("OrderCount", "Considered in trading system, orders:");
  QLabel* lblOrderCount = Add<QLabel>("lblOrderCount", "-");
  QLabel* NegdealCount = Add<QLabel>("NegdealCount", "negdeals:");
  QLabel* lblNegdealCount = Add<QLabel>("lblNegdealCount", "-");
  QPushButton* btnCalculate = AddButton("btnCalculate", "Calculate (F9)");
  QTimer* Timer = Add<QTimer>("Timer");

  std::array<TPacket, 4> fPackets;
  QString sCollateralLack;
  QString sCollateralExcess;
  QStringList fAccounts;
  int fRequestCount = 0;
  TVynViewHandler fOrdersHandler;
  TVynViewHandler fNegdealsHandler;
  TVynViewPtr fPositionsView;
  TVynViewHandler fPositionsHandler;
  QString fBankAcc;
  qint64 fLastCallTime = 0;
  bool fManualMode = false;
  bool fCalcInProgress = false;
  bool fNeedToCalculate = false;
  std::map<TRowKey, TAsked> fAsked;
};

}  // namespace salvent
