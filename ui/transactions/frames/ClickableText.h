#pragma once

#include <functional>

class QLabel;
class QString;

namespace salvent {

/// Makes a text a link to a value: a click runs `onClick`, and the pointer underlines the text, while `active` says
/// so. Without `onClick` the text is plain again.
void MakeClickable(QLabel* text, std::function<void()> onClick, std::function<bool()> active = {});
/// Shows `notDefined` on the label of a limit that is not known: in the grey of information, without a hint, and
/// not a link.
void ShowUndefinedLimit(QLabel* text, const QString& notDefined);

}  // namespace salvent
