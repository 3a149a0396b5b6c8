#include "ui/controls/lookup/LookupParams.h"

#include "store/criteria/VynParams.h"
#include "ui/controls/lookup/LookupCombo.h"

namespace salvent {

bool ParamChanged(const TVynParam* param, const TVynLookupCombo* combo) {
  const bool chosen = VarAssigned(combo->KeyValue());
  if (!param || !VarAssigned(param->Value())) return chosen;
  return !chosen || !VarEqual(param->Value(), combo->KeyValue());
}

bool LoadParam(const TVynParams& params, const QString& name, TVynLookupCombo* combo) {
  const TVynParam* param = params.Find(name);
  const bool found = param && !param->Value().IsEmpty();
  combo->SetKeyValue(found ? param->Value() : Null);
  return found;
}

void SaveParam(TVynParams& params, const QString& name, const TVynLookupCombo* combo, bool firmId) {
  if (VarAssigned(combo->KeyValue())) {
    params.Put(name, combo->KeyValue()).SetOption(firmId ? poFirmId : poNoLookup);
  } else {
    params.Delete(name);
  }
}

}  // namespace salvent
