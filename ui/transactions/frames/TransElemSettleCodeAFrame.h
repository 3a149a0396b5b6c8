#pragma once

#include "ui/transactions/frames/TransElemSettleCodeFrame.h"

namespace salvent {

/// The settlement code frame with the settlement date of the chosen code beneath it, both dates for a swap.
class TfrmTransElemSettleCodeA : public TfrmTransElemSettleCode {
  Q_OBJECT

public:
  explicit TfrmTransElemSettleCodeA(QWidget* owner);

  /// In a repo dialog, the date of the second leg instead of the first.
  bool SecondLegSettleDate = false;

  void InitializeColors() override;
  void InitializeControls() override;
  void AfterDisplayParams() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

protected:
  void UpdateSecSettleDate();

  QLabel* SettleDate = Add<QLabel>("SettleDate", "Settlement date: %s|Settl. date: %s / %s");

private:
  QString fSpotDatePrompt;
  QString fSwapDatePrompt;
};

}  // namespace salvent
