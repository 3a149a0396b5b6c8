#pragma once

#include <QString>

// Keeps the choice of a lookup combo in a list of criteria.
namespace salvent {

class TVynLookupCombo;
class TVynParam;
class TVynParams;

/// Whether the combo's choice differs from the criterion, which may be null.
bool ParamChanged(const TVynParam* param, const TVynLookupCombo* combo);
/// False, and no choice, when there is no such criterion or it is empty.
bool LoadParam(const TVynParams& params, const QString& name, TVynLookupCombo* combo);
/// Deletes the criterion when nothing is chosen.
void SaveParam(TVynParams& params, const QString& name, const TVynLookupCombo* combo, bool firmId);

}  // namespace salvent
