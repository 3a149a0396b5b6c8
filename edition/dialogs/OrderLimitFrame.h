#pragma once

#include <cstdint>

#include <QLabel>
#include <QPushButton>

#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemQtyBase;

/// Shows what the order does to the firm's single limit, before and after, with its commission, and fills the quantity
/// with the largest one that the limit allows. It works the figures out on the action-update cycle after a change.
class TfrmTransElemCommission : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemCommission(QWidget* owner);

  void InitializeControls() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void BuySellChanged(QChar direction) override;
  void UpdateActions() override;

  /// Fills the quantity with the largest that the limit allows; tells the user why when there is no answer.
  void MaxQtyClick();

protected:
  QLabel* Limit = Add<QLabel>("Limit", "Single limit:");
  QLabel* laLimitBefore = Add<QLabel>("laLimitBefore");
  QLabel* laLimitAfter = Add<QLabel>("laLimitAfter");
  QLabel* Commission = Add<QLabel>("Commission", "Commission:");
  QLabel* laCommission = Add<QLabel>("laCommission");
  QPushButton* MaxQty = Add<QPushButton>("MaxQty", "Max");

private:
  /// The dialog's order as it stands, with the firm.
  TVynParams OrderParams() const;
  void Recalculate();
  void Clear();
  void ShowCommission(std::optional<double> commission);

  TfrmTransElemQtyBase* fQtyFrame = nullptr;
  bool fPending = true;
  /// Counts the clears; a commission that was asked for before the last one belongs to another order.
  std::uint64_t fGeneration = 0;
};

}  // namespace salvent
