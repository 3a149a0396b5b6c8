#pragma once

#include <vector>

class QLayout;
class QWidget;

namespace salvent {

/// The controls that lie directly on a container, in the order of its layout; those outside the layout come last.
std::vector<QWidget*> ChildControls(const QWidget* container);

/// The controls that can take the focus, at any depth, in reading order: hidden and disabled ones too.
/// The widget itself counts, unless it is null.
std::vector<QWidget*> FocusableControls(QWidget* widget);
std::vector<QWidget*> FocusableControls(const QLayout* layout);

/// Makes Tab go through the controls in this order, before any other control of their window.
void SetTabOrder(const std::vector<QWidget*>& controls);

}  // namespace salvent
