#include "ui/toolkit/helpers/Controls.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>

#include "ui/toolkit/layout/ReadingOrder.h"

namespace salvent {
namespace {

const char* CaptionProperty(const QObject* control) {
  for (const char* name : {"text", "title"}) {
    if (control->metaObject()->indexOfProperty(name) >= 0) return name;
  }
  return "windowTitle";
}

void SetColor(QWidget* control, std::initializer_list<QPalette::ColorRole> roles, const QColor& color) {
  // Only what is set in a palette stops following the parent, so the colour is dropped by building it anew.
  const QPalette current = control->palette();
  QPalette palette;
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (int i = 0; i < QPalette::NColorRoles; ++i) {
      const auto role = static_cast<QPalette::ColorRole>(i);
      if (std::ranges::find(roles, role) == roles.end()) {
        if (current.isBrushSet(group, role)) palette.setBrush(group, role, current.brush(group, role));
      } else if (color.isValid() && (group != QPalette::Disabled || role == QPalette::Window)) {
        palette.setColor(group, role, color);
      }
    }
  }
  control->setPalette(palette);
}

class TMinHeightDelegate : public QStyledItemDelegate {
public:
  TMinHeightDelegate(QObject* parent, int height) : QStyledItemDelegate(parent), fHeight(height) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index).expandedTo({0, fHeight});
  }

private:
  int fHeight;
};

}  // namespace

bool OwnVisible(const QWidget* control) {
  if (control->isWindow() && !control->parentWidget() && control->testAttribute(Qt::WA_WState_Created)) {
    return control->isVisible();
  }
  return !(control->isHidden() && control->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

bool OwnEnabled(const QWidget* control) {
  return !control->testAttribute(Qt::WA_ForceDisabled);
}

bool CanFocus(const QWidget* control) {
  for (const QWidget* widget = control; !widget->isWindow(); widget = widget->parentWidget()) {
    if (!OwnVisible(widget)) return false;
  }
  return control->isEnabled();
}

void EnableControl(QWidget* control, bool enabled) {
  control->setEnabled(enabled);
  // What lies on a control without a layout is its own parts, which follow it.
  if (!control->layout()) return;
  for (QWidget* child : ChildControls(control)) EnableControl(child, enabled);
}

QString GetCaption(const QObject* control) {
  return control->property(CaptionProperty(control)).toString();
}

void SetCaption(QObject* control, const QString& caption) {
  control->setProperty(CaptionProperty(control), caption);
}

void LocalizeControlText(QWidget* control, const QString& text) {
  if (qobject_cast<QLineEdit*>(control) || qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control)) {
    SetCaption(control, text);
  }
}

void KeepRoomFor(QWidget* control, const QStringList& texts) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    // The edit's least size holds its widest character between its frame and margins; the text has a margin of 2 on
    // either side and the cursor's pixel after it.
    const QFontMetrics metrics = edit->fontMetrics();
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    const int room = edit->minimumSizeHint().width() - metrics.maxWidth() + widest + 2 * 2 + 1;
    edit->setMinimumWidth(std::max(edit->minimumWidth(), room));
    return;
  }
  const QString kept = GetCaption(control);
  QSize room = control->minimumSize();
  for (const QString& text : texts) {
    SetCaption(control, text);
    room = room.expandedTo(control->sizeHint());
  }
  SetCaption(control, kept);
  control->setMinimumSize(room);
}

bool ShowsWhole(const QLineEdit& edit, const QString& text) {
  // Qt keeps a margin of 2 on either side of the text, within the frame, the edit's margins and its buttons' room.
  constexpr int TextMargin = 2;
  QStyleOptionFrame option;
  option.initFrom(&edit);
  option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
  const QRect contents = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
  return edit.fontMetrics().horizontalAdvance(text) <=
         contents.marginsRemoved(edit.textMargins()).width() - 2 * TextMargin;
}

QString StripMnemonic(const QString& caption) {
  static const QRegularExpression marked("&(.)");
  return QString(caption).replace(marked, "\\1");
}

void SetBackColor(QWidget* control, const QColor& color) {
  if (qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractScrollArea*>(control)) {
    SetColor(control, {QPalette::Base}, color);
  } else if (qobject_cast<QComboBox*>(control) || control->inherits("QPushButton") ||
             control->inherits("QToolButton")) {
    SetColor(control, {QPalette::Base, QPalette::Button}, color);
  } else {
    // A control fills its background from its own role, such as a toolbar from the buttons' colour.
    SetColor(control, {QPalette::Window, control->backgroundRole()}, color);
    control->setAutoFillBackground(color.isValid());
  }
}

void SetTextColor(QWidget* control, const QColor& color) {
  if (control->layout()) {
    SetColor(control, {QPalette::WindowText}, color);
  } else {
    SetColor(control, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, color);
  }
}

void SetBold(QWidget* control, bool bold) {
  QFont font = control->font();
  font.setBold(bold);
  control->setFont(font);
}

void SetBoldValues(std::initializer_list<QLabel*> labels) {
  for (QLabel* label : labels) {
    SetBold(label);
    label->setTextFormat(Qt::PlainText);
  }
}

QWidget* FindNextControl(QWidget* container, const QWidget* current, bool forward) {
  const auto liesOn = [](const QWidget* parent, const QWidget* widget) {
    return parent && (parent == widget || parent->isAncestorOf(widget));
  };
  auto controls = FocusableControls(container);
  if (!forward) std::ranges::reverse(controls);
  const auto last = std::find_if(controls.rbegin(), controls.rend(), std::bind_front(liesOn, current));
  std::rotate(controls.begin(), last.base(), controls.end());

  const auto next = std::ranges::find_if(controls, [&](const QWidget* control) {
    return (control->focusPolicy() & Qt::TabFocus) && CanFocus(control) && !liesOn(current, control);
  });
  return next == controls.end() ? nullptr : *next;
}

void SelectNext(QWidget* container, const QWidget* current, bool forward) {
  if (QWidget* next = FindNextControl(container, current, forward)) next->setFocus(Qt::TabFocusReason);
}

void SelectFirst(QWidget* container) {
  SelectNext(container, nullptr);
}

std::vector<QRadioButton*> RadioButtons(const QWidget* group) {
  std::vector<QRadioButton*> buttons;
  for (QWidget* child : ChildControls(group)) {
    if (auto* button = qobject_cast<QRadioButton*>(child)) buttons.push_back(button);
  }
  return buttons;
}

int GetItemIndex(const QWidget* group) {
  const auto buttons = RadioButtons(group);
  const auto checked = std::ranges::find_if(buttons, &QRadioButton::isChecked);
  return checked == buttons.end() ? -1 : static_cast<int>(checked - buttons.begin());
}

void SetItemIndex(const QWidget* group, int index) {
  const auto buttons = RadioButtons(group);
  if (index >= 0 && index < std::ssize(buttons)) buttons[index]->setChecked(true);
}

void SetupComboIndex(QComboBox* combo, const QString& text) {
  combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
}

void AdjustItemHeight(QListWidget* list, int extra) {
  list->setItemDelegate(new TMinHeightDelegate(list, list->fontMetrics().height() + extra));
}

void ClosePopupMenu() {
  while (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
}

QAction* TakePasteAction(QLineEdit* edit, QMenu* menu) {
  for (QAction* paste : menu->actions()) {
    if (!paste->text().startsWith(QLineEdit::tr("&Paste"))) continue;
    paste->setObjectName("Paste");
    QObject::disconnect(paste, nullptr, edit, nullptr);
    return paste;
  }
  return nullptr;
}

}  // namespace salvent
