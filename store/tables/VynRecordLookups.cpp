#include <cstring>

#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynSearchKey.h"

namespace salvent {
namespace {

/// A master table of no more records than this is scanned instead of searched.
constexpr int ScanLimit = 10;

bool IsShort(const TVynColumn* reference) {
  return reference->Occurences().Has(coShortLookup);
}

/// The stored position, in its long form.
TVynNormalLookup ReadPosition(const std::byte* buffer, const TVynColumn* reference) {
  const TVynRawValue slot{buffer + reference->DataOffset()};
  if (!IsShort(reference)) return slot.As<TVynNormalLookup>();
  const int index = slot.As<TVynStaticLookup>().Index;
  return {index == TVynStaticLookup().Index ? -1 : index};
}

/// Stores the position of the master record at this index; -1 is the mark of an unresolved lookup.
void WritePosition(std::byte* buffer, const TVynColumn* reference, int index) {
  std::byte* slot = buffer + reference->DataOffset();
  const TVynTable* master = reference->MasterTable();
  if (IsShort(reference)) {
    if (index >= TVynStaticLookup().Index) {
      VynError("StaticLookupLong", master->Name(), reference->Table()->Name(), reference->SourceField()->Name());
    }
    const TVynStaticLookup position{static_cast<std::uint16_t>(index)};
    std::memcpy(slot, &position, sizeof position);
  } else {
    const TVynNormalLookup position{index, index < 0 ? TVynRecord::NoRowID : master->Records()[index]->RowID()};
    std::memcpy(slot, &position, sizeof position);
  }
  reference->SetHasValue(buffer, true);
}

/// A value of a key column as a value of the master's key; null when it can't be one.
TVynValueBuffer ToMasterKey(const TVynColumn* key, TVynRawValue value) {
  if (!key->MasterField()) return {};
  const TVynDataType type = key->MasterField()->DataType();
  if (HaveSameBufferForm(type, key->DataType())) return {type, value};
  try {
    return VarToBuffer(type, BufferToVar(key->DataType(), value));
  } catch (const EVynError&) {
    return {};
  }
}

bool MasterHasKey(const TVynColumn* key, int index, TVynRawValue masterKey) {
  if (!masterKey || index < 0 || index >= key->MasterTable()->Records().Count()) return false;
  const TVynRawValue value = key->MasterTable()->Records()[index]->GetDataP(key->MasterField());
  return value && CompareData(key->MasterField()->DataType(), value, masterKey) == 0;
}

int SearchMaster(const TVynColumn* key, TVynRawValue masterKey) {
  const TVynTableRecordList& records = key->MasterTable()->Records();
  const TVynView* index = key->MasterTable()->PrimaryView();
  if (records.Count() <= ScanLimit || !index) {
    for (int row = 0; row < records.Count(); ++row) {
      if (MasterHasKey(key, row, masterKey)) return row;
    }
    return -1;
  }

  TVynOrderColumnList own;
  const bool leads = index->Columns().IndexOf(key->MasterField()) == 0;
  if (!leads) own.Append(key->MasterField());
  TVynSearchKey searched(leads ? index->Columns() : own);
  searched.Append(masterKey);
  const TVynSearchResult result = index->Locate(searched);
  return result.Found ? records.IndexOf(index->Records()[result.Row]) : -1;
}

}  // namespace

/// The index of the master record with this value of a key column, or -1.
int TVynRecord::ResolveLookupKey(const TVynColumn* key, TVynRawValue value) {
  const TVynValueBuffer masterKey = ToMasterKey(key, value);
  if (!masterKey.Raw()) return -1;
  if (MasterHasKey(key, key->fLookupHint, masterKey.Raw())) return key->fLookupHint;
  const int index = SearchMaster(key, masterKey.Raw());
  if (index >= 0) key->fLookupHint = index;
  return index;
}

/// Whether the stored position leads to a record with this key; its row id is then brought up to date.
bool TVynRecord::IsValidReference(const TVynColumn* reference, TVynRawValue value) {
  const TVynColumn* key = reference->SourceField();
  const int index = ReadPosition(FindBuffer(), reference).Index;
  if (!MasterHasKey(key, index, ToMasterKey(key, value).Raw())) return false;
  WritePosition(FindBuffer(), reference, index);
  return true;
}

void TVynRecord::MarkAsUnresolved(const TVynColumn* reference) {
  WritePosition(FindBuffer(), reference, -1);
}

void TVynRecord::RevalidateReference(const TVynColumn* reference) {
  const TVynRawValue key = GetDataP(reference->SourceField());
  if (!key) return Write(reference, {});
  if (!IsValidReference(reference, key)) MarkAsUnresolved(reference);
}

/// Points the key's lookup column at the master record with this key, or makes it null and returns false.
bool TVynRecord::UpdateReference(const TVynColumn* key, TVynRawValue value) {
  const TVynColumn* reference = key->TargetField();
  if (value && IsValidReference(reference, value)) return true;
  const int index = ResolveLookupKey(key, value);
  index >= 0 ? WritePosition(FindBuffer(), reference, index) : Write(reference, {});
  return index >= 0;
}

void TVynRecord::WriteLookupKey(const TVynColumn* key, TVynRawValue value) {
  // The value may lie in a buffer that reading the master table reuses.
  const TVynValueBuffer copy(key->DataType(), value);
  const TVynOccurences roles = key->Occurences();
  if (!roles.Has(coLazyLookup)) key->SetHasValue(FindBuffer(), UpdateReference(key, copy.Raw()));
  if (!roles.HasAny({coVirtualKey, coDontStore})) key->WriteSlot(FindBuffer(), copy.Raw());
  if (roles.Has(coLazyLookup)) RevalidateReference(key->TargetField());
}

/// Resolves a marked position first, which makes the lookup column null when the key isn't found.
TVynRecord* TVynRecord::FindMaster(const TVynColumn* reference) const {
  const TVynTable* master = reference->MasterTable();
  if (!master || !reference->HasValue(FindBuffer())) return nullptr;
  if (ReadPosition(FindBuffer(), reference).Index == -1) {
    const TVynColumn* key = reference->SourceField();
    const int index = key->Occurences().Has(coVirtualKey) ? -1 : ResolveLookupKey(key, GetDataP(key));
    index >= 0 ? WritePosition(FindBuffer(), reference, index) : reference->SetHasValue(FindBuffer(), false);
  }

  const auto [index, rowID] = ReadPosition(FindBuffer(), reference);
  if (index < 0 || index >= master->Records().Count()) return nullptr;
  TVynRecord* record = master->Records()[index];
  return IsShort(reference) || record->RowID() == rowID ? record : nullptr;
}

TVynRawValue TVynRecord::ReadThroughReference(const TVynColumn* column) const {
  const bool isReference = column->IsReference();
  const TVynColumn* shown = isReference ? column->TargetField() : column->MasterField();
  if (!shown || !column->HasValue(FindBuffer())) return {};
  if (const TVynRecord* master = FindMaster(isReference ? column : column->TargetField()))
    return master->GetDataP(shown);
  return {nullptr, column->HasValue(FindBuffer()) ? TVynRawValue::Unresolved : 0};
}

TVynRecord* TVynRecord::GetAsRowC(const TVynColumn* column) const {
  if (column->IsLookupKey()) column = column->TargetField();
  if (!column->IsReference()) VynError("LookupReference");
  return FindMaster(column);
}

}  // namespace salvent
