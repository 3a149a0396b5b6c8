#include "ui/toolkit/layout/ReadingOrder.h"

#include <algorithm>

#include <QGroupBox>
#include <QLayout>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

namespace salvent {
namespace {

void CollectWidgets(const QLayout& layout, std::vector<QWidget*>& widgets) {
  for (int i = 0; i < layout.count(); ++i) {
    if (QWidget* widget = layout.itemAt(i)->widget()) widgets.push_back(widget);
    if (const QLayout* nested = layout.itemAt(i)->layout()) CollectWidgets(*nested, widgets);
  }
}

/// Whether the widget's children are controls in their own right rather than its parts.
bool IsContainer(const QWidget* widget) {
  return widget->focusPolicy() == Qt::NoFocus || widget->focusProxy() || widget->isWindow() ||
         qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QScrollArea*>(widget);
}

void CollectFocusable(QWidget* widget, std::vector<QWidget*>& controls) {
  if (widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy() && !widget->isWindow()) controls.push_back(widget);
  if (!IsContainer(widget)) return;
  for (QWidget* child : ChildControls(widget)) CollectFocusable(child, controls);
}

}  // namespace

std::vector<QWidget*> ChildControls(const QWidget* container) {
  std::vector<QWidget*> controls;
  if (const auto* tabs = qobject_cast<const QTabWidget*>(container)) controls.push_back(tabs->tabBar());
  if (container->layout()) CollectWidgets(*container->layout(), controls);
  for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow() && std::ranges::find(controls, child) == controls.end()) controls.push_back(child);
  }
  return controls;
}

std::vector<QWidget*> FocusableControls(QWidget* widget) {
  std::vector<QWidget*> controls;
  if (widget) CollectFocusable(widget, controls);
  return controls;
}

std::vector<QWidget*> FocusableControls(const QLayout* layout) {
  std::vector<QWidget*> widgets;
  CollectWidgets(*layout, widgets);
  std::vector<QWidget*> controls;
  for (QWidget* widget : widgets) CollectFocusable(widget, controls);
  return controls;
}

void SetTabOrder(const std::vector<QWidget*>& controls) {
  if (controls.empty()) return;

  // The first focus goes to the control that follows the window itself, which Qt chains only while it takes the focus.
  QWidget* window = controls.front()->window();
  const Qt::FocusPolicy policy = window->focusPolicy();
  window->setFocusPolicy(Qt::StrongFocus);
  QWidget* previous = window;
  for (QWidget* control : controls) QWidget::setTabOrder(std::exchange(previous, control), control);
  window->setFocusPolicy(policy);
}

}  // namespace salvent
