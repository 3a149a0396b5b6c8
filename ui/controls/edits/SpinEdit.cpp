#include "ui/controls/edits/SpinEdit.h"

#include <algorithm>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include "platform/FormatSettings.h"
#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/forms/KeyStroke.h"
#include "ui/toolkit/helpers/InputNote.h"

namespace salvent {

TKelmaSpinEdit::TKelmaSpinEdit(QWidget* parent) : QSpinBox(parent) {
  Connect(lineEdit(), &QLineEdit::textChanged, this, [this] { TextChanged(); });
}

bool TKelmaSpinEdit::Refused() const {
  return !cleanText().isEmpty() && !hasAcceptableInput();
}

/// The labels of spin boxes lead into the number ("Lock the book after no input for:", "every"), so the note names no
/// field.
void TKelmaSpinEdit::ShowRange() {
  TInputNote::Of(this).Show(RangeNote(nullptr, QString::number(minimum()), QString::number(maximum())));
}

/// Qt takes back a number beyond the range as it is typed or pasted; here it stays, as a number not yet acceptable. A
/// number pasted as a table or the terminal in the other language shows it, grouped by commas or by blanks, goes in
/// bare, where Qt would take nothing.
QValidator::State TKelmaSpinEdit::validate(QString& text, int& caret) const {
  static const QRegularExpression Number(R"(^\s*[-+]?\d+\s*$)");
  QValidator::State state = QSpinBox::validate(text, caret);
  if (const QString bare = FormatSettings().BareNumber(text);
      state == QValidator::Invalid && bare != text && Number.match(bare).hasMatch()) {
    caret = static_cast<int>(std::clamp<qsizetype>(caret - (text.size() - bare.size()), 0, bare.size()));
    text = bare;
    state = QSpinBox::validate(text, caret);
  }
  return state == QValidator::Invalid && Number.match(text).hasMatch() ? QValidator::Intermediate : state;
}

void TKelmaSpinEdit::TextChanged() {
  const bool refused = Refused();
  ShowRefused(lineEdit(), refused);
  if (refused) {
    ShowRange();
  } else if (TInputNote* note = TInputNote::Find(this)) {
    note->Hide();
  }
}

// Qt puts the number that the box last held back in place of a refused one on Enter, on leaving the box, on its
// window going to the back and on its page being hidden or shown again; a refused number is kept instead.

void TKelmaSpinEdit::keyPressEvent(QKeyEvent* event) {
  const TKeyStroke key = TKeyStroke::From(*event);
  if (Refused() && key.key == Qt::Key_Return) {
    ShowRange();
    return event->accept();
  }
  QSpinBox::keyPressEvent(event);
}

void TKelmaSpinEdit::focusOutEvent(QFocusEvent* event) {
  if (!Refused()) return QSpinBox::focusOutEvent(event);
  QCoreApplication::sendEvent(lineEdit(), event);
  QWidget::focusOutEvent(event);
}

void TKelmaSpinEdit::showEvent(QShowEvent* event) {
  if (!Refused()) return QSpinBox::showEvent(event);
  const QString kept = lineEdit()->text();
  QSpinBox::showEvent(event);
  lineEdit()->setText(kept);
}

void TKelmaSpinEdit::hideEvent(QHideEvent* event) {
  if (!Refused()) return QSpinBox::hideEvent(event);
  QWidget::hideEvent(event);
}

void TKelmaSpinEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && Refused()) return QWidget::changeEvent(event);
  QSpinBox::changeEvent(event);
}

}  // namespace salvent
