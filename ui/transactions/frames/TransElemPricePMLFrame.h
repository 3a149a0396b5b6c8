#pragma once

#include <functional>

#include <QToolButton>

#include "ui/transactions/frames/PriceMoveLimit.h"
#include "ui/transactions/frames/TransElemPriceFrame.h"

namespace salvent {

class TfrmTransElemSwapYield;

/// The price with the lowest and highest price that the engine allows for the security, asked for by a button; a
/// click on a limit copies it into the price.
class TfrmTransElemPricePML : public TfrmTransElemPriceA {
  Q_OBJECT

public:
  explicit TfrmTransElemPricePML(QWidget* owner);

  /// Opens the window of the limits of a security and settlement code, which the button opens too once the limits are
  /// shown in the frame; none where nobody installed it.
  static inline std::function<void(const Variant& board, const Variant& code, const Variant& settleCode)>
      OnShowPriceLimits;

  void InitializeColors() override;
  void UpdateEnabledState() override;
  void InitializeControls() override;
  void FinalizeControls() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;

protected:
  void RefreshPriceInfo() override;
  virtual void PriceLimitsLoaded();
  virtual void UpdateLimits();
  /// The security whose limits are shown.
  virtual TVynRecord* GetPMLSecRow() const;

  QToolButton* PriceLimits = Add<QToolButton>("PriceLimits");
  QLabel* Max = Add<QLabel>("Max", "Max:");
  QLabel* lbUpper = Add<QLabel>("lbUpper", "not defined");
  QLabel* Min = Add<QLabel>("Min", "Min:");
  QLabel* lbLower = Add<QLabel>("lbLower", "not defined");

private:
  void PriceLimitsClick();
  void DisplayLimit(QLabel* text, const Variant& value, const QString& hint);
  /// Whether the limits asked for are those of the dialog's security and settlement code.
  bool Asked(const TVynRecord* secRow) const;
  Variant CurrentSettleCode() const;

  TfrmTransElemSwapYield* fYieldFrame = nullptr;
  Variant LastSB;
  Variant LastSC;
  Variant LastSE;
  QString sNotDefined;
  QString sSavedLowerHint;
  QString sSavedUpperHint;
  std::unique_ptr<TPriceMoveLimit> fLimits;
};

}  // namespace salvent
