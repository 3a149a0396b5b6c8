#pragma once

#include <functional>
#include <stdexcept>
#include <vector>

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

class QLabel;

// Drives windows as a user does. Each input is followed by the posted events and an action cycle.

namespace test {

/// The descendant of that name, or null. "frmPrice.edPrice" looks for the second name inside the first.
QObject* FindChild(const QObject* root, const QString& path);

/// Throws, and so fails the test, when there is no such child of that type.
template <class T = QWidget>
T* Child(const QObject* root, const QString& path) {
  auto* child = dynamic_cast<T*>(FindChild(root, path));
  if (!child) throw std::runtime_error("No child " + path.toStdString() + " of the wanted type");
  return child;
}

/// Shows a window and waits until it is the active one.
void ShowActive(QWidget* window);

/// Delivers the posted events, deletes what was released and runs an action cycle.
void Settle();

/// Runs the event loop until the condition holds. False after the time-out.
[[nodiscard]] bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10'000);

/// Clicks a button, check box or any other control with the mouse.
void Click(QWidget* control);
void Click(const QObject* root, const QString& path);

/// Turns the mouse wheel over the middle of the control by `notches`, away from the user when positive, as the window
/// system does: Qt may give the control the focus first, and passes a turn that nobody takes on to the parents.
void Wheel(QWidget* control, int notches);

/// Focuses the control and types the text, in any alphabet, at its caret, with Shift held for the characters that take
/// it.
void Type(QWidget* control, const QString& text);
/// Types the text in place of the one that the control has.
void Fill(QWidget* control, const QString& text);
void Fill(const QObject* root, const QString& path, const QString& text);

/// Presses keys, such as "Return", "Ctrl+C", "Tab, Space" or "Ctrl+С" in Cyrillic, on the control; for a window, on its
/// focused control.
void Press(QWidget* control, const QString& keys);

/// The controls that the keys, such as "Tab" or "Shift+Tab", bring the focus to when pressed over and over from the
/// control: up to the control itself once the focus comes back to it, or the first `limit` of them.
std::vector<QWidget*> FocusRound(QWidget* control, const QString& keys, int limit = 40);

/// Clicks the dialog's OK while the box refuses what it holds and, once the click has been handled, runs `refused`,
/// which tells what the dialog then shows, types `text` in place of the box's and clicks OK again.
void ClickOkAndRetype(QWidget* dialog, QWidget* box, const QString& text, std::function<void()> refused);

/// The text of a label, edit, memo, combo box or button.
QString TextOf(const QObject* root, const QString& path);

/// The texts of the window's visible labels and memos, in reading order.
QStringList VisibleTexts(const QWidget* window);

/// The note that a box shows under it when it refuses what it is given, or null while it has shown none; for a combo
/// box, the note of its text.
QLabel* NoteOf(const QWidget* box);
/// The text of the box's note while it shows, and an empty text while it shows none.
QString ShownNote(const QWidget* box);
/// Runs the event loop until the box's note shows, with that text when one is given. After the time-out, fails with
/// the note that shows instead.
[[nodiscard]] testing::AssertionResult WaitForNote(const QWidget* box, const QString& text = {});

}  // namespace test
