#include "ui/toolkit/helpers/InputNote.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>

#include "foundation/translation/Texts.h"
#include "ui/toolkit/forms/Handlers.h"

namespace salvent {
namespace {

/// How long a note stays up.
constexpr int NoteMs = 6'000;

constexpr TText NumberLimits{"NumberEdit", "NumberLimits", "Takes numbers from %s to %s"};
constexpr TText NamedNumberLimits{"NumberEdit", "NamedNumberLimits", "%s takes numbers from %s to %s"};
constexpr TText DecimalsLimit{"NumberEdit", "DecimalsLimit", "Takes at most %d decimals"};
constexpr TText NamedDecimalsLimit{"NumberEdit", "NamedDecimalsLimit", "%s takes at most %d decimals"};
constexpr TText OneDecimal{"NumberEdit", "OneDecimal", "Takes at most one decimal"};
constexpr TText NamedOneDecimal{"NumberEdit", "NamedOneDecimal", "%s takes at most one decimal"};
constexpr TText WholeNumbers{"NumberEdit", "WholeNumbers", "Takes whole numbers only"};
constexpr TText NamedWholeNumbers{"NumberEdit", "NamedWholeNumbers", "%s takes whole numbers only"};
constexpr TText NoPlus{"NumberEdit", "NoPlus", "Takes no \"+\" sign"};
constexpr TText NamedNoPlus{"NumberEdit", "NamedNoPlus", "%s takes no \"+\" sign"};
constexpr TText DecimalMark{"NumberEdit", "DecimalMark",
                            "Takes one decimal point, which the comma key types too; the box groups the digits itself"};
constexpr TText NamedDecimalMark{"NumberEdit", "NamedDecimalMark",
                                 "%s takes one decimal point, which the comma key types too; the box groups the digits "
                                 "itself"};
constexpr TText TextLimit{"TextEdit", "TextLimit", "Takes at most %d characters"};
constexpr TText NamedTextLimit{"TextEdit", "NamedTextLimit", "%s takes at most %d characters"};
constexpr TText Required{"InputNote", "Required", "Required"};
constexpr TText NamedRequired{"InputNote", "NamedRequired", "%s is required"};

/// The least width, in average characters, that a note keeps to within its box's window: a narrower window, as one that
/// holds the box alone, would break it into a word a line, and the note goes past the window's edges within the screen.
constexpr int ReadableLine = 40;

/// Where the note of `box` may lie: its window's area within the screen, as wide as the screen's where the window is
/// narrower than `readable`; the screen's whole area where the window lies off it; null where there is no screen.
QRect NoteArea(const QWidget* box, int readable) {
  const QScreen* screen = box->screen();
  if (!screen) return {};
  const QRect whole = screen->availableGeometry();
  const QRect window = box->window()->geometry() & whole;
  if (window.isEmpty()) return whole;
  if (window.width() >= readable) return window;
  return QRect(whole.left(), window.top(), whole.width(), window.height());
}

/// Where a refused box keeps the colours that it had before.
constexpr char PaletteBeforeRefusal[] = "PaletteBeforeRefusal";

}  // namespace

void ShowRefused(QWidget* box, bool refused) {
  const QVariant before = box->property(PaletteBeforeRefusal);
  if (refused == before.isValid()) return;
  if (refused) {
    box->setProperty(PaletteBeforeRefusal, box->palette());
    QPalette colours = box->palette();
    colours.setColor(QPalette::Text, RefusedTextColor);
    box->setPalette(colours);
  } else {
    box->setPalette(before.value<QPalette>());
    box->setProperty(PaletteBeforeRefusal, QVariant());
  }
}

QString FieldName(const QWidget* box) {
  QString name;
  // The label may lie outside the panel that holds the box, as one that leads to a row of a box and a check box does.
  for (const QLabel* label : box->window()->findChildren<QLabel*>()) {
    if (label->buddy() == box) name = label->text();
  }
  if (name.isEmpty()) name = box->property("placeholderText").toString();
  if (name.isEmpty()) name = box->accessibleName();
  name = name.remove(u'&').trimmed();
  if (name.endsWith(u':')) name.chop(1);
  return name.trimmed();
}

QString RangeNote(const QWidget* box, const QString& lowest, const QString& highest) {
  const QString name = box ? FieldName(box) : QString();
  return name.isEmpty() ? NumberLimits(lowest, highest) : NamedNumberLimits(name, lowest, highest);
}

QString DecimalsNote(const QWidget* box, int decimals) {
  return DecimalsNote(FieldName(box), decimals);
}

QString DecimalsNote(const QString& name, int decimals) {
  if (decimals == 0) return name.isEmpty() ? WholeNumbers() : NamedWholeNumbers(name);
  if (decimals == 1) return name.isEmpty() ? OneDecimal() : NamedOneDecimal(name);
  return name.isEmpty() ? DecimalsLimit(decimals) : NamedDecimalsLimit(name, decimals);
}

QString PlusNote(const QWidget* box) {
  const QString name = FieldName(box);
  return name.isEmpty() ? NoPlus() : NamedNoPlus(name);
}

QString DecimalMarkNote(const QWidget* box) {
  const QString name = FieldName(box);
  return name.isEmpty() ? DecimalMark() : NamedDecimalMark(name);
}

QString LengthNote(const QWidget* box, int length) {
  return LengthNote(FieldName(box), length);
}

QString LengthNote(const QString& name, int length) {
  return name.isEmpty() ? TextLimit(length) : NamedTextLimit(name, length);
}

QString RequiredNote(const QWidget* box) {
  const QString name = FieldName(box);
  return name.isEmpty() ? Required() : NamedRequired(name);
}

TInputNote& TInputNote::Of(QWidget* edit) {
  TInputNote* note = Find(edit);
  return note ? *note : *new TInputNote(edit);
}

TInputNote* TInputNote::Find(const QWidget* edit) {
  return edit->findChild<TInputNote*>(QString(), Qt::FindDirectChildrenOnly);
}

TInputNote::TInputNote(QWidget* edit)
    : QObject(edit), fEdit(edit), fFocused(edit), fLabel(new QLabel(edit, Qt::ToolTip | Qt::FramelessWindowHint)) {
  fLabel->setObjectName("LimitsNote");
  fLabel->setAttribute(Qt::WA_ShowWithoutActivating);
  fLabel->setForegroundRole(QPalette::ToolTipText);
  fLabel->setBackgroundRole(QPalette::ToolTipBase);
  fLabel->setAutoFillBackground(true);
  fLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
  fTimer.setSingleShot(true);
  Connect(&fTimer, &QTimer::timeout, this, [this] { Conceal(); });
  edit->installEventFilter(this);
  // The text of a combo box takes the focus with its box, which hands it the focus events past any filter.
  if (auto* box = qobject_cast<QComboBox*>(edit->parentWidget()); box && box->lineEdit() == edit) {
    fFocused = box;
    box->installEventFilter(this);
  }
  fLabel->installEventFilter(this);
}

void TInputNote::Show(const QString& text) {
  fText = text;
  if (!fEdit->isVisible()) return;
  fLabel->setText(text);
  // The window may move or change its size while the note shows, as a dialog that arranges itself for its screen.
  if (QWidget* window = fEdit->window(); window != fWindow) {
    if (fWindow) fWindow->removeEventFilter(this);
    fWindow = window;
    window->installEventFilter(this);
  }
  Place();
  fLabel->show();
  fTimer.start(NoteMs);
}

void TInputNote::Place() {
  // Of the box's font as it shows, which a note made while its window was being set up may not have had.
  fLabel->setMargin(fEdit->fontMetrics().height() / 4);
  // Within the box's window, where the window leaves room for lines of a readable length, and within the screen: a note
  // past the window's edge would lie over whatever is beside it. The whole text on one line where it fits, as wide as
  // it takes (a window's own size would stop at two thirds of the screen and cut a long note, as a field's long name
  // makes it at 200%), and else broken into lines as wide as the room.
  const QScreen* screen = fEdit->screen();
  const QRect area = NoteArea(fEdit, fEdit->fontMetrics().averageCharWidth() * ReadableLine);
  const int widest = area.width();
  fLabel->setWordWrap(false);
  QSize size = fLabel->sizeHint();
  if (!area.isNull() && size.width() > widest) {
    fLabel->setWordWrap(true);
    size = QSize(widest, fLabel->heightForWidth(widest));
  }
  fLabel->resize(size);
  // Under the edit from its left edge, moved left as far as the room needs: a box near the room's right edge would cut
  // the note, which is longer than the box. Above the box where there is no room below, so that it never covers the
  // box whose note it is; and where the window has room neither below nor above, as a window no taller than the box,
  // below or above within the screen.
  const QRect box(fEdit->mapToGlobal(QPoint()), fEdit->size());
  // The note is a window without a frame, whose frame size a window manager may not tell before it first shows.
  QRect place(QPoint(box.left(), box.bottom() + 1), fLabel->size());
  if (!area.isNull()) {
    const QRect above = place.translated(0, box.top() - 1 - place.bottom());
    const QRect whole = screen->availableGeometry();
    if (place.bottom() > area.bottom()) {
      if (above.top() >= area.top() || place.bottom() > whole.bottom()) place = above;
    }
    place.moveLeft(std::max(area.left(), std::min(place.left(), area.right() - place.width() + 1)));
  }
  fLabel->move(place.topLeft());
}

void TInputNote::Hide() {
  fText.clear();
  Conceal();
}

void TInputNote::Hide(const QString& text) {
  if (fText == text) Hide();
}

void TInputNote::Conceal() {
  fTimer.stop();
  fLabel->hide();
}

bool TInputNote::Refused() const {
  if (fEdit->property(PaletteBeforeRefusal).isValid()) return true;
  const auto* text = fEdit->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  return text && text->property(PaletteBeforeRefusal).isValid();
}

bool TInputNote::eventFilter(QObject* watched, QEvent* event) {
  // The note covers the box below, where the user may go next: a click on it goes there.
  const QEvent::Type type = event->type();
  if (watched == fLabel && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
    const auto* click = static_cast<QMouseEvent*>(event);
    const QPointF at = click->globalPosition();
    Conceal();
    // Only within the window of the box, which may be a modal one that blocks the others.
    if (QWidget* under = QApplication::widgetAt(at.toPoint()); under && under->window() == fEdit->window()) {
      // As the application does with a click of the user's own, which this one stands for.
      for (QWidget* focused = under; focused && !focused->isWindow(); focused = focused->parentWidget()) {
        if (focused->isEnabled() && (focused->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
          focused->setFocus(Qt::MouseFocusReason);
          break;
        }
      }
      QMouseEvent press(QEvent::MouseButtonPress, under->mapFromGlobal(at), at, click->button(), click->buttons(),
                        click->modifiers());
      QApplication::sendEvent(under, &press);
      QMouseEvent release(QEvent::MouseButtonRelease, under->mapFromGlobal(at), at, click->button(), Qt::NoButton,
                          click->modifiers());
      QApplication::sendEvent(under, &release);
    }
    return true;
  }
  // Another window coming forward leaves the note to be read on return.
  const bool left =
      type == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason;
  // A note shown follows its box, within its window as it is now, rather than stay over what is beside it.
  if ((type == QEvent::Move || type == QEvent::Resize) && (watched == fWindow || watched == fEdit) &&
      fLabel->isVisible())
    Place();
  if (watched != fEdit && watched != fFocused) return false;
  if (left || type == QEvent::Hide) Conceal();
  // A box that the user left red tells again what it takes when he comes back to it.
  if (type == QEvent::FocusIn && Refused()) {
    if (const QString text = OnGetText ? OnGetText() : fText; !text.isEmpty()) Show(text);
  }
  return false;
}

}  // namespace salvent
