#pragma once

#include <QString>

namespace salvent {

/// An installer lists the programs that it has updated in "whatsnew.txt" of that folder. Deletes the list once it names
/// no program but this one. Errors are ignored.
void ShowWhatsNewHelpTopic(const QString& folder, const QString& programPath);

}  // namespace salvent
