#include "ui/framework/menus/Toolbars.h"

#include <utility>

#include <QActionEvent>
#include <QBoxLayout>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QToolTip>

#include "platform/Format.h"
#include "ui/toolkit/actions/Action.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

bool ShowHint(QToolButton& button, const QEvent& event) {
  if (event.type() != QEvent::ToolTip) return false;
  QToolTip::showText(static_cast<const QHelpEvent&>(event).globalPos(), GetHintString(button), &button);
  return true;
}

}  // namespace

QString GetHintString(const QToolButton& button) {
  static const QRegularExpression trailer(R"((:|\.\.\.)$)");
  const auto* action = qobject_cast<const TAction*>(button.defaultAction());
  QString hint = action ? action->Hint() : button.toolTip();
  if (hint.isEmpty()) hint = (action ? action->text() : button.text()).remove(trailer);
  hint.remove(u'&');
  if (hint.isEmpty() || !action || action->shortcut().isEmpty()) return hint;
  return Format("%s (%s)", hint, action->shortcut().toString(QKeySequence::NativeText));
}

TCmdToolButton::TCmdToolButton(QWidget* owner) : QToolButton(owner) {
  setAutoRaise(true);
  setFocusPolicy(Qt::NoFocus);
}

bool TCmdToolButton::event(QEvent* event) {
  return ShowHint(*this, *event) || QToolButton::event(event);
}

TCmdToolbar::TCmdToolbar(QWidget* owner) : QToolBar(owner) {
  setMovable(false);
}

void TCmdToolbar::SetKeptInView(QAction* action) {
  if (std::exchange(fKept, action) != action) updateGeometry();
}

QSize TCmdToolbar::minimumSizeHint() const {
  const QSize least = QToolBar::minimumSizeHint();
  if (!fKept || !fKept->isVisible() || !actions().contains(fKept)) return least;
  // The length of the whole toolbar, less the buttons after the kept one, with the extension's arrow in their place.
  const bool across = orientation() == Qt::Horizontal;
  const auto along = [across](QSize size) { return across ? size.width() : size.height(); };
  const int spacing = style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this);
  int length = along(sizeHint());
  bool after = false;
  bool dropped = false;
  for (QAction* action : actions()) {
    const QWidget* button = after && action->isVisible() ? widgetForAction(action) : nullptr;
    if (button) {
      length -= along(button->sizeHint()) + spacing;
      dropped = true;
    }
    after = after || action == fKept;
  }
  if (dropped) length += style()->pixelMetric(QStyle::PM_ToolBarExtensionExtent, nullptr, this) + spacing;
  return across ? least.expandedTo({length, 0}) : least.expandedTo({0, length});
}

void TCmdToolbar::actionEvent(QActionEvent* event) {
  QToolBar::actionEvent(event);
  if (event->type() != QEvent::ActionAdded) return;
  if (auto* button = qobject_cast<QToolButton*>(widgetForAction(event->action()))) button->installEventFilter(this);
}

bool TCmdToolbar::eventFilter(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QToolButton*>(watched);
  return (button && ShowHint(*button, *event)) || QToolBar::eventFilter(watched, event);
}

TCmdDock::TCmdDock(QWidget* owner) : QWidget(owner) {
  auto* strip = new QBoxLayout(QBoxLayout::LeftToRight, this);
  strip->setContentsMargins(0, 0, 0, 0);
  strip->setSpacing(0);
  strip->addStretch();
  SetBackColor(this, Qt::white);
  SetPosition(fPosition);
}

void TCmdDock::SetPosition(TCmdDockPosition position) {
  fPosition = position;
  const bool across = position == TCmdDockPosition::dpTop || position == TCmdDockPosition::dpBottom;
  static_cast<QBoxLayout*>(layout())->setDirection(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  const QSizePolicy strip(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setSizePolicy(across ? strip : strip.transposed());
  for (QToolBar* toolbar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    toolbar->setOrientation(across ? Qt::Horizontal : Qt::Vertical);
  }
}

QSize TCmdDock::sizeHint() const {
  QSize hint = QWidget::sizeHint();
  const bool across = fPosition == TCmdDockPosition::dpTop || fPosition == TCmdDockPosition::dpBottom;
  for (const QToolBar* toolbar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
    const QSize bar = toolbar->sizeHint();
    if (across) {
      hint.setHeight(std::max(hint.height(), bar.height()));
    } else {
      hint.setWidth(std::max(hint.width(), bar.width()));
    }
  }
  return hint;
}

void TCmdDock::AddToolbar(QToolBar* toolbar) {
  static_cast<QBoxLayout*>(layout())->insertWidget(layout()->count() - 1, toolbar);
  SetPosition(fPosition);
}

}  // namespace salvent
