#pragma once

#include "platform/Xml.h"

// The remembered places of dialogs, kept as the element "Dialogs" of the desktop layout.

namespace salvent {

class TdlgBase;
enum class TFormPosition;

/// Takes the places from the layout; an absent node, or one without "Dialogs", forgets them all.
void LoadDialogs(const TXmlNode& source);
/// Records the places of the open dialogs, and writes all places into the layout, if one is given.
void SaveDialogs(const TXmlNode& target);

/// The dialog's element under "Dialogs", where it may keep more than its place; null when it has none and `ensure` is
/// false.
TXmlNode DialogLayoutNode(const TdlgBase& dialog, bool ensure);

/// Moves the dialog to its stored place, or beside an open dialog of its name. False leaves the placing to its
/// position.
bool LoadDialogPosition(TdlgBase& dialog);
/// Whether the user has given the dialog a size of their own, which its next showing takes.
bool HasStoredSize(const TdlgBase& dialog);
/// Stores the dialog's place, or forgets it when the dialog is just where `designedPosition` would put it.
void SaveDialogPosition(const TdlgBase& dialog, TFormPosition designedPosition);

}  // namespace salvent
