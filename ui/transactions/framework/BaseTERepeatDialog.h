#pragma once

#include <QLabel>

#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

/// An engine dialog that remembers what it sent last and can fill itself with it again. While it changes an order,
/// the same button restores the withdrawn one.
class TdlgBaseTERepeat : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgBaseTERepeat(const TTransDialogArgs& args);

  /// Null when nothing is remembered.
  const TVynParams* GetLastParams() const;

  void UpdateActions() override;
  bool KeyDown(const TKeyStroke& stroke) override;

protected:
  void SetContent(const TLayoutItem& content) override;
  void AfterConstruction() override;
  void AgainClick();

  QPushButton* Again = AddButton("Again", "Repeat Last");
  /// What offers to repeat.
  QAbstractButton* RepeatControl = Again;

private:
  bool CanRepeat() const;

  QLabel* ModeHint = Add<QLabel>("ModeHint");
};

}  // namespace salvent
