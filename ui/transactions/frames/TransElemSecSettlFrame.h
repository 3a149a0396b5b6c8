#pragma once

#include <QLineEdit>

#include "ui/transactions/frames/TransElemSecFrame.h"

namespace salvent {

class TfrmTransElemSettleCode;

/// The security frame with the chosen security's own settlement code beneath it.
class TfrmTransElemSecSettl : public TfrmTransElemSec {
  Q_OBJECT

public:
  explicit TfrmTransElemSecSettl(QWidget* owner);

  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;

protected:
  QLabel* SettleCode = Add<QLabel>("SettleCode", "Settlement code:");
  QLineEdit* edSettlecode = Add<QLineEdit>("edSettlecode");
};

/// The security frame with a line of what the chosen security is: face value, settlement code and currency, remarks.
class TfrmTransElemSecSettlA : public TfrmTransElemSec {
  Q_OBJECT

public:
  explicit TfrmTransElemSecSettlA(QWidget* owner);

  // Parts shown whatever the security; the face value shows anyway for a security quoted by face.
  bool ShowNominal() const { return fShowNominal; }
  void SetShowNominal(bool show) { SetSwitch(fShowNominal, show); }
  bool ShowSettleCode() const { return fShowSettleCode; }
  void SetShowSettleCode(bool show) { SetSwitch(fShowSettleCode, show); }
  bool ShowCurrencyID() const { return fShowCurrencyID; }
  void SetShowCurrencyID(bool show) { SetSwitch(fShowCurrencyID, show); }
  bool ShowRemarks() const { return fShowRemarks; }
  void SetShowRemarks(bool show) { SetSwitch(fShowRemarks, show); }

  void InitializeColors() override;
  void InitializeControls() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void SettingsChanged() override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void SecurityModified() override;

protected:
  void RefreshSecInfo();

  QLabel* SettleCode = Add<QLabel>("SettleCode", "Face value: %s, Settle code: %s, Settle currency: %s");

private:
  void SetSwitch(bool& field, bool value);

  QString fFaceValuePrompt;
  QString fSettleCodePrompt;
  QString fCurrencyIDPrompt;
  QString fRemarksPrompt;
  bool fShowNominal = false;
  bool fShowSettleCode = false;
  bool fShowCurrencyID = false;
  bool fShowRemarks = false;
  TfrmTransElemSettleCode* fSettleCodeFrame = nullptr;
};

}  // namespace salvent
