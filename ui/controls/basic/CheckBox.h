#pragma once

#include <QCheckBox>

namespace salvent {

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
using enum TCheckBoxState;

/// A check box with a grey state that only code can set. A grey box isn't checked, and a click checks it.
class TKelmaCheckBox : public QCheckBox {
  Q_OBJECT

public:
  using QCheckBox::QCheckBox;

  TCheckBoxState State() const;
  /// Setting cbGrayed always emits toggled() once.
  void SetState(TCheckBoxState state);

protected:
  void checkStateSet() override;
  void nextCheckState() override;
  void initStyleOption(QStyleOptionButton* option) const override;

private:
  bool fGrayed = false;
};

}  // namespace salvent
