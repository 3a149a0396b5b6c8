#pragma once

#include <functional>

class QLabel;

namespace salvent {

/// Makes a text a link to a value: a click runs `onClick`, and the pointer underlines the text, while `active` says
/// so. Without `onClick` the text is plain again.
void MakeClickable(QLabel* text, std::function<void()> onClick, std::function<bool()> active = {});

}  // namespace salvent
