#pragma once

#include <QTimeEdit>

namespace salvent {

/// A time box that takes what is typed over the whole text or over a full section: the digits replace the section
/// they land in, from the first section when all is selected, and a separator typed after a section that filled up
/// and moved on by itself is not taken as a second step.
class TTimeEdit : public QTimeEdit {
  Q_OBJECT

public:
  using QTimeEdit::QTimeEdit;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

private:
  void SelectTypedSection();

  /// The last digit filled its section, and the box moved on to the next one.
  bool fMovedOn = false;
};

}  // namespace salvent
