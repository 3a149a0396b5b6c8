#pragma once

#include <QLabel>

#include "engine/settlement/SettleCodes.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemSettleCode;

/// Shows under the security the fixing date of the instrument, and its settlement code with the settlement date, or
/// the security's short name in place of the code. Beside a settlement code frame, only the fixing date.
class TfrmTransElemSettleInfo : public TfrmBaseTransElem, public ISettleCodesObserver {
  Q_OBJECT

public:
  explicit TfrmTransElemSettleInfo(QWidget* owner);
  ~TfrmTransElemSettleInfo() override;

  bool ReplaceSettleCodeWithSecurityName() const { return fReplaceSettleCodeWithSecurityName; }
  void SetReplaceSettleCodeWithSecurityName(bool replace);

  void InitializeColors() override;
  void InitializeControls() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void SettleCodesLoaded(bool success, const TVynParams& params) override;

protected:
  void UpdateSettleCodeInfo(const TVynRecord* row);

  QLabel* FixingInfo = Add<QLabel>("FixingInfo", "Fixing date: %s");
  QLabel* SettleInfo =
      Add<QLabel>("SettleInfo", "Settlement code: %s, settlement date: %s|Settl. code: %s, settl. date: %s / %s");

private:
  QString fFixing;
  QString fSpotPrompt;
  QString fSwapPrompt;
  TfrmTransElemSettleCode* fSettleCodeFrame = nullptr;
  bool fReplaceSettleCodeWithSecurityName = false;
};

}  // namespace salvent
