#include "ui/controls/edits/InputNote.h"

#include <QFocusEvent>
#include <QLabel>

#include "ui/toolkit/forms/Handlers.h"

namespace salvent {
namespace {

/// How long a note stays up.
constexpr int NoteMs = 6'000;

}  // namespace

TInputNote& TInputNote::Of(QWidget* edit) {
  auto* note = edit->findChild<TInputNote*>(QString(), Qt::FindDirectChildrenOnly);
  return note ? *note : *new TInputNote(edit);
}

TInputNote::TInputNote(QWidget* edit) : QObject(edit), fEdit(edit), fLabel(new QLabel(edit, Qt::ToolTip)) {
  fLabel->setObjectName("LimitsNote");
  fLabel->setAttribute(Qt::WA_ShowWithoutActivating);
  fLabel->setForegroundRole(QPalette::ToolTipText);
  fLabel->setBackgroundRole(QPalette::ToolTipBase);
  fLabel->setAutoFillBackground(true);
  fLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
  fLabel->setMargin(edit->fontMetrics().height() / 4);
  fTimer.setSingleShot(true);
  Connect(&fTimer, &QTimer::timeout, this, [this] { Hide(); });
  edit->installEventFilter(this);
}

void TInputNote::Show(const QString& text) {
  if (!fEdit->isVisible()) return;
  fLabel->setText(text);
  fLabel->adjustSize();
  fLabel->move(fEdit->mapToGlobal(QPoint(0, fEdit->height())));
  fLabel->show();
  fTimer.start(NoteMs);
}

void TInputNote::Hide() {
  fTimer.stop();
  fLabel->hide();
}

bool TInputNote::eventFilter(QObject* watched, QEvent* event) {
  // Another window coming forward leaves the note to be read on return.
  const bool left =
      event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason;
  if (watched == fEdit && (left || event->type() == QEvent::Hide)) Hide();
  return false;
}

}  // namespace salvent
