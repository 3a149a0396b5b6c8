#pragma once

#include <initializer_list>
#include <vector>

#include <QColor>
#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QObject;
class QRadioButton;
class QWidget;

namespace salvent {

/// The control's own visible flag: true unless it was hidden itself, whether or not its form shows yet.
bool OwnVisible(const QWidget* control);
/// The control's own enabled flag: true unless it was disabled itself, whatever its parents are.
bool OwnEnabled(const QWidget* control);
/// Whether the control and all its parents up to the form are visible and enabled by their own flags.
bool CanFocus(const QWidget* control);

/// Sets the own enabled flag of a control and of everything on it.
void EnableControl(QWidget* control, bool enabled);

/// The text of a label, button, edit, group box, menu or action; of any other widget, its window title.
QString GetCaption(const QObject* control);
void SetCaption(QObject* control, const QString& caption);
/// Sets the text of an edit, label or button, and leaves other controls alone.
void LocalizeControlText(QWidget* control, const QString& text);
/// Gives a label or button the room of the largest of the texts that it will show, in its own font, so that showing
/// one of them later neither widens nor heightens its window. It keeps the text that it has. An edit gets the least
/// width that shows the widest of them whole, and keeps any larger one that it has.
void KeepRoomFor(QWidget* control, const QStringList& texts);
/// Whether the edit, at its present width, shows the text whole, as what it holds or as its prompt.
bool ShowsWhole(const QLineEdit& edit, const QString& text);
/// The caption as it is shown: without the "&" of its mnemonic, and with "&&" as "&".
QString StripMnemonic(const QString& caption);

// An invalid colour gives the control its parent's colour again.
void SetBackColor(QWidget* control, const QColor& color);
void SetTextColor(QWidget* control, const QColor& color);
void SetBold(QWidget* control, bool bold = true);
/// Labels that show values rather than prompts: bold, and in plain text so that no value is read as markup.
void SetBoldValues(std::initializer_list<QLabel*> labels);

/// The tab stop on `container` that follows or precedes `current` and what lies on it; with null, the first or last.
/// The search wraps round.
QWidget* FindNextControl(QWidget* container, const QWidget* current, bool forward = true);
void SelectNext(QWidget* container, const QWidget* current, bool forward = true);
/// Focuses the container's first tab stop.
void SelectFirst(QWidget* container);

/// The radio buttons that lie directly on a group box or panel, in reading order.
std::vector<QRadioButton*> RadioButtons(const QWidget* group);
/// The position of the group's checked radio button, or -1.
int GetItemIndex(const QWidget* group);
/// A position without a button changes nothing.
void SetItemIndex(const QWidget* group, int index);

/// Selects the item with that text, in any letter case, or none.
void SetupComboIndex(QComboBox* combo, const QString& text);
/// Makes the list's items at least as high as a line of text and `extra` pixels.
void AdjustItemHeight(QListWidget* list, int extra);

/// The Paste command of an edit's standard context menu, named "Paste" and cut loose from the edit so that the
/// caller connects its own paste; null when the edit is read-only.
QAction* TakePasteAction(QLineEdit* edit, QMenu* menu);

/// Closes every menu that is open.
void ClosePopupMenu();

}  // namespace salvent
