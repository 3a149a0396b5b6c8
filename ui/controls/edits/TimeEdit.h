#pragma once

#include <vector>

#include <QTimeEdit>

namespace salvent {

/// A time box that takes a time however it is typed: digits alone, or sections parted by its own separator or by any
/// other (".", ",", Shift or not, the same keys of the Russian layout), over the whole text or over a section, or
/// pasted whole. Digits typed over the whole text start from the earliest time, so that what is not typed is zero. A
/// separator typed after a section that filled up and moved on by itself is not taken as a second step.
class TTimeEdit : public QTimeEdit {
  Q_OBJECT

public:
  using QTimeEdit::QTimeEdit;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  /// Where the sections of digits begin and end in the text.
  struct TSection {
    int Start;
    int End;
  };

  std::vector<TSection> Sections() const;
  void SelectTypedSection();
  void MoveToNextSection();
  bool PasteTime();
  void Paste();

  /// The last digit filled its section, and the box moved on to the next one.
  bool fMovedOn = false;
};

}  // namespace salvent
