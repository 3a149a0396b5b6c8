#include "tests/ui/toolkit/support/Input.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "ui/toolkit/actions/ActionCycle.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/layout/ReadingOrder.h"

namespace test {
namespace {

QWidget* KeyReceiver(QWidget* control) {
  if (control->isWindow() && control->focusWidget()) return control->focusWidget();
  while (control->focusProxy()) control = control->focusProxy();
  return control;
}

void Focus(QWidget* control) {
  if (control->isVisible() && !control->isActiveWindow()) ShowActive(control->window());
  if (!control->isWindow()) control->setFocus();
}

/// Shift for what an English or a Russian keyboard types with it: Qt sees the Shift key go down first, as it does
/// when a user types.
Qt::KeyboardModifiers ShiftFor(QChar character) {
  const bool shifted = character.isUpper() || QStringView(u"~!@#$%^&*()_+{}|:\"<>?").contains(character);
  return shifted ? Qt::ShiftModifier : Qt::NoModifier;
}

void TypeCharacter(QWidget* receiver, QChar character) {
  if (character.unicode() < 0x80) {
    QTest::keyClick(receiver, character.toLatin1(), ShiftFor(character));
  } else {
    QTest::sendKeyEvent(QTest::Click, receiver, Qt::Key(character.toUpper().unicode()), QString(character),
                        ShiftFor(character));
  }
}

}  // namespace

QObject* FindChild(const QObject* root, const QString& path) {
  QObject* child = root->findChild<QObject*>(path.section(u'.', 0, 0));
  return child && path.contains(u'.') ? FindChild(child, path.section(u'.', 1)) : child;
}

void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  const auto name = [](const QWidget* other) { return other ? other->metaObject()->className() : "none"; };
  EXPECT_TRUE(WaitFor([window] { return window->isActiveWindow(); }))
      << "The window " << name(window) << " didn't become active; " << name(QApplication::activeWindow())
      << " is, and the modal one is " << name(QApplication::activeModalWidget());
  Settle();
}

void Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  salvent::RunActionCycle();
  QCoreApplication::sendPostedEvents();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  return QTest::qWaitFor(condition, timeoutMs);
}

void Click(QWidget* control) {
  salvent::RunActionCycle();
  // A check box may be wider than its mark and text, and takes no clicks there.
  const bool hasMark = qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control);
  const QPoint center = control->rect().center();
  QTest::mouseClick(control, Qt::LeftButton, {}, hasMark ? QPoint(6, center.y()) : center);
  Settle();
}

void Click(const QObject* root, const QString& path) {
  Click(Child(root, path));
}

void Wheel(QWidget* control, int notches) {
  salvent::RunActionCycle();
  const QPoint middle = control->rect().center();
  QWidget* under = control->childAt(middle) ? control->childAt(middle) : control;
  const QPointF position = under->mapFrom(control, middle);
  QWheelEvent turn(position, under->mapToGlobal(position), {}, {0, notches * QWheelEvent::DefaultDeltasPerStep},
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // Sent as QTest sends keys, since sendEvent() would make it an event of the program's own.
  QSpontaneKeyEvent::setSpontaneous(&turn);
  qApp->notify(under, &turn);
  Settle();
}

void Type(QWidget* control, const QString& text) {
  Focus(control);
  for (const QChar character : text) TypeCharacter(KeyReceiver(control), character);
  Settle();
}

void Fill(QWidget* control, const QString& text) {
  Press(control, text.isEmpty() ? "Ctrl+A, Del" : "Ctrl+A");
  Type(control, text);
}

void Fill(const QObject* root, const QString& path, const QString& text) {
  Fill(Child(root, path), text);
}

void ClickOkAndRetype(QWidget* dialog, QWidget* box, const QString& text, std::function<void()> refused) {
  Click(dialog, "Ok");
  QTimer::singleShot(0, dialog, [dialog, box, text, refused = std::move(refused)] {
    refused();
    Fill(box, text);
    Click(dialog, "Ok");
  });
}

void Press(QWidget* control, const QString& keys) {
  const QPointer<QWidget> alive = control;
  const QKeySequence sequence(keys, QKeySequence::PortableText);
  Focus(control);
  for (int i = 0; i < sequence.count() && alive; ++i) {
    const Qt::Key key = sequence[i].key();
    const Qt::KeyboardModifiers modifiers = sequence[i].keyboardModifiers();
    if (key >= 0x80 && key <= 0xFFFF) {
      // A letter of another alphabet, as its layout gives it: QTest knows the keys of Latin letters only.
      const QChar letter(key);
      const QString text = modifiers & (Qt::ControlModifier | Qt::AltModifier) ? QString()
                           : modifiers & Qt::ShiftModifier                     ? QString(letter)
                                                                               : QString(letter.toLower());
      QTest::sendKeyEvent(QTest::Click, KeyReceiver(control), key, text, modifiers);
    } else {
      QTest::keyClick(KeyReceiver(control), key, modifiers);
    }
    Settle();
  }
}

std::vector<QWidget*> FocusRound(QWidget* control, const QString& keys, int limit) {
  Focus(control);
  QWidget* const start = QApplication::focusWidget();
  std::vector<QWidget*> road;
  while (std::ssize(road) < limit && QApplication::focusWidget() && (road.empty() || road.back() != start)) {
    Press(QApplication::focusWidget(), keys);
    road.push_back(QApplication::focusWidget());
  }
  return road;
}

QString TextOf(const QObject* root, const QString& path) {
  const auto* child = Child<QObject>(root, path);
  if (const auto* combo = qobject_cast<const QComboBox*>(child)) return combo->currentText();
  if (const auto* memo = qobject_cast<const QPlainTextEdit*>(child)) return memo->toPlainText();
  return salvent::GetCaption(child);
}

QStringList VisibleTexts(const QWidget* window) {
  QStringList texts;
  for (const QWidget* control : salvent::ChildControls(window)) {
    if (!control->isVisible()) continue;
    // A zero-width break, where a long word of a message may wrap, shows nothing.
    if (const auto* label = qobject_cast<const QLabel*>(control)) texts += QString(label->text()).remove(QChar(0x200B));
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control)) texts += memo->toPlainText();
    texts += VisibleTexts(control);
  }
  texts.removeAll(QString());
  return texts;
}

QLabel* NoteOf(const QWidget* box) {
  return box->findChild<QLabel*>("LimitsNote");
}

QString ShownNote(const QWidget* box) {
  const QLabel* note = NoteOf(box);
  return note && note->isVisible() ? note->text() : QString();
}

testing::AssertionResult WaitForNote(const QWidget* box, const QString& text) {
  const auto shown = [&] { return !ShownNote(box).isEmpty() && (text.isEmpty() || ShownNote(box) == text); };
  if (WaitFor(shown)) return testing::AssertionSuccess();
  const QString note = ShownNote(box);
  return testing::AssertionFailure() << (note.isEmpty() ? "no note shows" : "the note reads " + note.toStdString());
}

}  // namespace test
