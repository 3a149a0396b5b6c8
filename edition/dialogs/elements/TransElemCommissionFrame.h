#pragma once

#include <cstdint>
#include <optional>

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include "risk/calculator/orders/Order.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class IRMOrderCalculator;
class TfrmTransElemTrdAcc;

/// Shows, on request, the exchange's commission of the order being entered, how much of the firm's single limit it
/// takes, and the limit that is left after it. Nothing is worked out until the user presses the element's button; a
/// new security or side wipes the figures.
class TfrmTransElemCommission : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemCommission(QWidget* owner);

  /// The dialog enters a negotiated deal, whose commission the engine tells apart.
  bool IsNegdeal = false;
  TCcpRepoFlag RepoMode = rfNormal;
  /// Sees the parameters of a commission request just before it is sent.
  std::function<void(TfrmTransElemCommission&, TVynParams&)> OnCommissionQuery;

  void InitializeControls() override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void BuySellChanged(QChar direction) override;
  void UpdateActions() override;

  void CalcCommissionClick();
  /// Brings the button in step with the order; `clear` also wipes the figures, which the order has outdated.
  void UpdateCommission(bool clear);

protected:
  QGroupBox* CommissionBox = Add<QGroupBox>("CommissionBox", "Commission and Single Limit for the Order");
  QLabel* Commission = Add<QLabel>("Commission", "Commission, ${curr_sname}:");
  QLabel* lbCommission = Add<QLabel>("lbCommission");
  QLabel* LimitDelta = Add<QLabel>("LimitDelta", "SL delta:");
  QLabel* lbLimitDelta = Add<QLabel>("lbLimitDelta");
  QLabel* LimitAfter = Add<QLabel>("LimitAfter", "SL after order entry:");
  QLabel* lbLimitAfter = Add<QLabel>("lbLimitAfter");
  QToolButton* CalcCommission = Add<QToolButton>("CalcCommission");

private:
  /// The dialog's order as its quantity element describes it; null for none.
  IRMOrderCalculator* Calculator() const;
  void CalculateCommission();
  void CalculateSingleLimit();
  void CommissionLoaded(std::optional<double> commission);
  /// The dialog's order as it stands, with the firm whose limit it takes.
  TVynParams CommissionParams() const;
  void ClearContent(const QString& text);
  void UpdateContent();
  static void UpdateText(QLabel* label, const QString& text);
  static void UpdateMoney(QLabel* label, double value);

  TfrmTransElemTrdAcc* fTrdAccFrame = nullptr;
  double fCommission = 0;
  /// Current minus planned.
  double fLimitDelta = 0;
  double fPlannedLimit = 0;
  bool fCommissionGot = false;
  bool fSingleLimitGot = false;
  bool fCommissionAffects = false;
  bool fCommissionPending = false;
  bool fSingleLimitPending = false;
  /// Counts the clears; a commission that was asked for before the last one belongs to another order.
  std::uint64_t fGeneration = 0;
  QString fLoadingPrompt;
  QString fNotSupported;
};

}  // namespace salvent
