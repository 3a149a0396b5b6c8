#include "ui/transactions/frames/FrameLookups.h"

#include <algorithm>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "store/model/VynErrors.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {
namespace {

QString NameOf(const TVynStore& store, const QString& table, const QString& field, const QString& id, bool byName) {
  if (!byName || id.isEmpty()) return id;
  const TVynTable* rows = store.Tables().Find(table);
  const TVynColumn* name = FindColumn(rows, field);
  const TVynRecord* row = name ? rows->Records().Find({id}) : nullptr;
  const QString shown = row ? row->AsString(name).trimmed() : QString();
  return shown.isEmpty() ? id : shown;
}

}  // namespace

TVynTable* NeedTable(const TVynStore& store, const QString& name) {
  TVynTable* table = store.Tables().Find(name);
  if (!table) VynError("NameNotFound", name);
  return table;
}

TVynColumn* NeedColumn(const TVynTable* table, const QString& name) {
  TVynColumn* column = table->Columns().Find(name);
  if (!column) VynError("NameNotFound", table->Name() + u'.' + name);
  return column;
}

TVynColumn* FindColumn(const TVynTable* table, const QString& name) {
  return table ? table->Columns().Find(name) : nullptr;
}

int ListCount(const TVynLookupCombo* combo) {
  const TVynView* view = combo->ListSource();
  return view ? view->Records().Count() : 0;
}

bool ListHolds(const TVynLookupCombo* combo, const Variant& value, const QString& field) {
  const TVynView* view = combo->ListSource();
  const TVynColumn* column =
      view ? view->Table()->Columns().Find(field.isEmpty() ? combo->KeyField() : field) : nullptr;
  if (!column || !VarAssigned(value)) return false;
  const QString wanted = VarToStr(value);
  return std::ranges::any_of(view->Records(), [&](const TVynRecord* row) { return row->AsString(column) == wanted; });
}

Variant OnlyKey(const TVynLookupCombo* combo) {
  const TVynView* view = combo->ListSource();
  if (!view || view->Records().Count() != 1) return {};
  return view->Records()[0]->GetDataN(combo->KeyField());
}

void SetUpTrdAccLookup(TVynLookupCombo* combo) {
  combo->SetStyle(lcsDropDownList);
  combo->SetKeyField("TRDACCID");
  combo->SetListFields("TRDACCID;DESCRIPTION");
  TTextLimit::Set(combo, 12);
  combo->SetSortable(true);
}

void FitDropDownCount(TVynLookupCombo* combo, int least) {
  combo->SetDropDownCount(std::max(ListCount(combo), least));
}

TFirmListLayout FirmListLayout() {
  static const TFirmListLayout layouts[] = {{"FIRMID;FIRMNAME", "FIRMID"},
                                            {"FIRMCODE;FIRMNAME", "FIRMCODE"},
                                            {"FIRMNAME;FIRMID", "FIRMNAME"},
                                            {"FIRMNAME;FIRMCODE", "FIRMNAME"}};
  const TTEProfile& profile = Settings().Profile();
  return layouts[(profile.ShowCpFirmName ? 2 : 0) + (profile.ShortFirmID ? 1 : 0)];
}

QString FirmShownName(const TVynStore& store, const QString& firm) {
  return FirmShownName(store, firm, Settings().Profile().ShowCpFirmName);
}

QString FirmShownName(const TVynStore& store, const QString& firm, bool byName) {
  return NameOf(store, "FIRMS", "FIRMNAME", firm, byName);
}

QString UserShownName(const TVynStore& store, const QString& user) {
  return NameOf(store, "USERS", "USERNAME", user, Settings().Profile().ShowCpFirmName);
}

Variant ValueSetDefault(const TdlgBaseTE& dialog, const TValueSet* valueSet) {
  if (!valueSet || !valueSet->HasDefaults()) return {};
  return valueSet->Defaults().GetDefault(dialog.CurrentBoard());
}

bool MayExtendValueSet(const TdlgBaseTE& dialog, const TValueSet* valueSet) {
  return valueSet && !dialog.CurrentBoard().isEmpty() && TdlgBaseTE::ValueSetsUsed() &&
         !Settings().Datasets().ReadOnly();
}

bool ExtendValueSet(TdlgBaseTE& dialog, TValueSet* valueSet, const QString& key) {
  if (!MayExtendValueSet(dialog, valueSet)) return false;
  TValueList* list = valueSet->Values().GetList(dialog.CurrentBoard());
  if (!list || list->Contains(key)) return false;
  list->Include(key);
  if (TValueSets* sets = dialog.ValueSets(); sets && sets->Modified()) sets->Changed();
  return true;
}

}  // namespace salvent
