#include "store/tables/VynColumnList.h"

#include <algorithm>

#include "store/model/FirstError.h"
#include "store/model/VynStore.h"
#include "store/tables/VynProvider.h"

namespace salvent {
namespace {

constexpr int NotStoredSizeLimit = 1024;

/// A new column that can hold the values of another.
std::unique_ptr<TVynColumn> MakeColumnLike(const QString& name, const TVynColumn& model) {
  auto column = std::make_unique<TVynColumn>(name, model.DataType());
  column->SetLength(model.Length());
  column->SetCaseSensitive(model.CaseSensitive());
  column->SetPrecision(model.Precision());
  return column;
}

}  // namespace

TVynColumnList::TVynColumnList(TVynTable& table) : TVynNameList(&table), fTable(table) {}

QString TVynColumnList::QualifyName(const QString& name) const {
  return Format("%s.%s", fTable.Name(), name);
}

void TVynColumnList::CheckName(const TVynColumn& column) const {
  CheckAsciiName(column.Name());
  TVynNameList::CheckName(column);
}

TVynTable* TVynColumnList::GetTable(const QString& name) const {
  if (const qsizetype colon = name.indexOf(u':'); colon >= 0) {
    return Stores().GetStore(name.first(colon))->Tables().GetTable(name.sliced(colon + 1));
  }
  if (!fTable.Store()) VynError("TablePartOfStore", fTable.Name());
  return fTable.Store()->Tables().GetTable(name);
}

TVynColumn* TVynColumnList::GetMasterKey(const QString& table, const QString& field) const {
  if (!fTable.Store()) VynError("TablePartOfStore", fTable.Name());
  const TVynTable* master = GetTable(table);
  TVynColumn* key = master->Columns().GetName(field);
  if (!key->IsPrimaryKey()) VynError("FieldPrimaryKey", field, master->Name());
  return key;
}

TVynColumn* TVynColumnList::Add(std::unique_ptr<TVynColumn> column) {
  const int index = column->fIndexOrig = Count();
  try {
    return InsertItem(index, std::move(column));
  } catch (...) {
    if (Count() > index) Delete(index);
    throw;
  }
}

TVynColumn* TVynColumnList::Add(const QString& name, TVynDataType dataType) {
  return Add(std::make_unique<TVynColumn>(name, dataType));
}

TVynColumn* TVynColumnList::Add(const QString& name, const QString& masterTable, const QString& masterField) {
  TVynColumn* masterKey = GetMasterKey(masterTable, masterField);
  auto column = MakeColumnLike(name, *masterKey);
  column->SetMaster(masterKey);
  return Add(std::move(column));
}

TVynColumn* TVynColumnList::Add(const QString& name, const QString& lookupTable, const QString& sourceField,
                                const QString& lookupField, const QString& resultField) {
  TVynColumn* masterKey = GetMasterKey(lookupTable, lookupField);
  TVynColumn* key = GetName(sourceField);
  if (key->MasterTable()) VynError("ColumnForeignKey", key->Name(), key->MasterTable()->Name());
  TVynColumn* result = masterKey->Table()->Columns().GetName(resultField);

  auto reference = MakeColumnLike(name, *result);
  reference->SetVisibility(result->Visibility());
  reference->SetMaster(masterKey);
  reference->fSourceField = key;
  reference->fTargetField = result;
  return Add(std::move(reference));
}

void TVynColumnList::Route(const TNotification& notification) {
  const TVynAction action = notification.Action;
  const bool isUpdate = action == acPrepareUpdate || action == acConfirmUpdate;
  const bool altersLayout = !isUpdate || notification.Index != 0;
  const bool destroying = fTable.Status() == vtsDestroy;

  if (action == acPrepareInsert || action == acPrepareDelete || action == acPrepareRename ||
      action == acPrepareUpdate) {
    if (altersLayout && !destroying) fTable.CheckRestructure();
  } else if (action == acConfirmUpdate && !altersLayout) {
    CollectRequired();
  } else if (action != acConfirmRename && (!destroying || IsEmpty())) {
    ApplyChange(notification);
    // The views must let go of a deleted column even if an expression can't.
    TFirstError error;
    error.Run([&] { RebuildStructure(); });
    TVynNameList::Route(notification);
    return error.Rethrow();
  }
  TVynNameList::Route(notification);
}

/// Brings the other columns in line with one that was added, deleted or moved.
void TVynColumnList::ApplyChange(const TNotification& notification) {
  auto* column = static_cast<TVynColumn*>(notification.Target ? notification.Target : notification.Sender);
  TVynColumn* key = column->fSourceField;
  if (notification.Action == acConfirmUpdate && IndexOf(column) != column->fIndex) {
    Remove(column);
    Insert(std::clamp(column->fIndex, 0, Count()), column);
  } else if (notification.Action == acConfirmInsert && key) {
    key->SetMaster(column->fMasterField);
    key->fTargetField = column;
  } else if (notification.Action == acConfirmDelete && key) {
    key->SetMaster(nullptr);
    key->fTargetField = nullptr;
  } else if (notification.Action == acConfirmDelete && column->fTargetField) {
    TVynColumn* reference = column->fTargetField;
    reference->SetMaster(nullptr);
    reference->fSourceField = reference->fTargetField = nullptr;
  }
}

void TVynColumnList::RebuildStructure() {
  fOccurences = {};
  fRecordSize = (Count() + 7) / 8;
  fCounted.clear();
  for (int index = 0; index < Count(); ++index) {
    fItems[index]->fIndex = index;
    Analyse(*fItems[index]);
  }
  for (TVynColumn* column : fItems) {
    if (column->fSourceField) continue;  // It is placed with its key.
    if (column->fTargetField) {
      PlaceLookup(*column, *column->fTargetField);
    } else {
      PlaceSlot(*column);
    }
  }
  for (TVynColumn* column : fItems) {
    const TVynOccurences roles = column->fOccurences;
    fOccurences += roles - coCaseless - coShortLookup - (column->IsPlain() ? TVynOccurences() : coCalculated);
    if (roles.HasAny({coMemoString, coCustomData}) && !roles.HasAny({coReference, coVirtualKey, coDontStore})) {
      fCounted.push_back(column);
    }
    column->fEvaluator = nullptr;
  }
  CollectRequired();
  CompileExpressions();
}

void TVynColumnList::CompileExpressions() {
  for (TVynColumn* column : fItems) {
    if (column->fOccurences.Has(coDontStore) && column->fDataSize >= NotStoredSizeLimit) {
      VynError("Column %s size exceeds limit", column->Name());
    }
    column->fEvaluator = ParseColumnExpression(column->fExpression, *this);
  }
}

void TVynColumnList::Analyse(TVynColumn& column) {
  TVynOccurences roles;
  roles.Set(coAutoInc, column.AutoIncrement());
  roles.Set(coCalculated, column.Calculated());
  roles.Set(coDelayedCalc, column.fAttributes.HasAll({caCalculated, caDelayedCalc}));
  roles.Set(coDontStore, column.fAttributes.HasAll({caCalculated, caDontStore}));
  roles.Set(coHasDefault, !column.fDefaultValue.IsEmpty());
  roles.Set(coExpression, !column.fExpression.isEmpty());
  roles.Set(coCaseless, !column.CaseSensitive() || !VynTextTypes.Has(column.fDataType));
  roles.Set(coMemoString, column.fDataType == dtMemoString);
  roles.Set(coCustomData, column.fDataType == dtCustomData);
  roles.Set(coReference, column.fSourceField);
  roles.Set(coForeignKey, column.fMasterTable && !column.fSourceField);
  roles.Set(coLookupKey, column.fTargetField && !column.fSourceField);
  column.fOccurences = roles;
}

void TVynColumnList::PlaceLookup(TVynColumn& key, TVynColumn& reference) {
  const TVynTable* master = key.fMasterTable;
  const bool isStatic = master && master->Options().Has(vtoStaticData);
  const bool isVirtual = reference.VirtualKey() && master != &fTable && !reference.IsPrimaryKey() && key.fMasterField &&
                         HaveSameBufferForm(key.fDataType, key.fMasterField->fDataType);
  key.fOccurences.Set(coVirtualKey, isVirtual);
  key.fOccurences.Set(coShortLookup, isVirtual && isStatic);
  key.fOccurences.Set(coLazyLookup, !isVirtual && reference.LazyLookup());
  reference.fOccurences.Set(coShortLookup, isStatic);
  PlaceSlot(key);
  PlaceSlot(reference);
}

void TVynColumnList::PlaceSlot(TVynColumn& column) {
  column.fDataOffset = fRecordSize + fRecordSize % 2;
  fRecordSize = column.SlotEnd();
}

void TVynColumnList::CollectRequired() {
  fRequired.clear();
  std::ranges::remove_copy_if(fItems, std::back_inserter(fRequired), &TVynColumn::AllowNull);
}

}  // namespace salvent
