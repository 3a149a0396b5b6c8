#pragma once

class QObject;
struct QMetaObject;

namespace salvent {

/// Translates a form, frame or module and the frames that it owns, from the sections of its classes down from
/// `lastClass`. Besides Qt's property names, a key may end in "Caption", "Text", "Hint", "TextPrompt", "Items.Strings"
/// or "Lines.Strings".
void LocalizeContainer(QObject& container, const QMetaObject& lastClass);

}  // namespace salvent
