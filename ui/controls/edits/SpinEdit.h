#pragma once

#include <QSpinBox>

namespace salvent {

/// A spin box for whole numbers within a range. A number typed or pasted beyond the range stays as it is, in red with a
/// note of the range, and the box refuses it until it is corrected, rather than go back to the number that it had when
/// it is left; value() is that number all the while.
class TKelmaSpinEdit : public QSpinBox {
  Q_OBJECT

public:
  explicit TKelmaSpinEdit(QWidget* parent = nullptr);

  /// Whether the box holds a number outside its range.
  bool Refused() const;
  /// Tells under the box what it takes.
  void ShowRange();

  QValidator::State validate(QString& text, int& caret) const override;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void TextChanged();
};

}  // namespace salvent
