#pragma once

class QWidget;

namespace salvent {

struct TKeyStroke;

/// The first of the window's enabled boxes that refuses what the user typed or pasted: a number that its box can't
/// take, a date or time that is none, or a text longer than its box takes; null when there is none. Nothing that the
/// window sends or keeps may go while there is one. A box on a tab that is not chosen counts, one hidden otherwise does
/// not, nor a read-only one, which the user could not mend.
QWidget* FindRefusedBox(const QWidget* window);

/// Chooses the tab of the box, puts the focus on it and tells again what it takes; false when there is no
/// box.
bool PointAtRefusal(QWidget* box);

/// The first box of `container`, in the order of the Tab key, that the user could fill and has left empty; null when
/// there is none. Boxes hidden or read-only count as for FindRefusedBox.
QWidget* FindEmptyBox(const QWidget* container);

/// Whether the user could fill the box, and has left it empty or blank: a box that FindEmptyBox would find.
bool LeftEmpty(const QWidget* box);

/// Chooses the tab of the box, puts the focus on it and tells that its field is required: "Price is required"; false
/// when there is no box.
bool PointAtEmptyBox(QWidget* box);

/// Enter, unless it presses a button, goes to the window's first box that refuses what it holds, rather than to an OK
/// that waits for it; true when it did. A time or date that the user is still typing in the box in focus is taken or
/// refused first, so that a box refused so speaks before any box left empty.
bool EnterGoesToRefusal(QWidget* window, const TKeyStroke& stroke);

/// Enter, unless it presses a button, goes to `box` while the user has left it empty or blank, and tells that it is
/// required, rather than to an OK that waits for it; true when it did. Meanwhile a box that refuses what it holds comes
/// first, as for EnterGoesToRefusal.
bool EnterGoesToEmptyBox(QWidget* window, const TKeyStroke& stroke, QWidget* box);

}  // namespace salvent
