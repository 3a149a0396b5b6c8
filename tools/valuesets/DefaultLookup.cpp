#include "tools/valuesets/DefaultLookup.h"

#include <algorithm>

#include "settings/access/AccessManager.h"
#include "settings/valuesets/ValueSet.h"
#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"

namespace salvent {
namespace {

constexpr int MinDropDownCount = 8;

}  // namespace

bool DefaultIsTyped(const TValueSet& set) {
  return set.Id() == vstClientCodes && AccessManager().UserRoleSafe() == "UserTrdAcc";
}

void ListDefaultsOf(TVynLookupCombo& combo, const TValueSetInfo& info) {
  combo.SetColumnsHeader(info.displayFields.size() > 1);
  combo.SetListFields(info.displayFields.join(u';'));
  combo.SetKeyField(info.idFields.join(u','));
}

void FitDefaultsList(TVynLookupCombo& combo) {
  if (const TVynView* list = combo.ListSource()) {
    combo.SetDropDownCount(std::max(list->Records().Count(), MinDropDownCount));
  }
}

Variant DefaultIn(const TVynLookupCombo& combo) {
  if (combo.Style() == lcsDropDown && combo.KeyValue().IsEmpty() && !combo.Text().isEmpty()) return combo.Text();
  return combo.KeyValue();
}

}  // namespace salvent
