#include "store/filters/ColumnTest.h"

#include <array>

#include "store/model/VynErrors.h"
#include "store/tables/VynRecord.h"
#include "store/types/VynFast.h"

namespace salvent {
namespace {

Variant ListAsArray(const TVynValues& values) {
  Variant::TArray items;
  for (const TVynValue& item : values) items.push_back(item.Value);
  return Variant::Array(std::move(items));
}

}  // namespace

TColumnTest::TColumnTest(TVynColumn& column, const TVynParam& param, bool zeroIsEmpty)
    : fColumn(&column),
      fType(column.DataType()),
      fRelation(param.Relation()),
      fOptions(param.Options().Has(poPartial) ? coPartial : TVynCompareOptions()),
      fComparer(GetValueComparer(fType, VynTextTypes.Has(fType) ? TVynCompareOptions() : fOptions)),
      fZeroIsEmpty(zeroIsEmpty),
      fIsList(!param.Items().empty()) {
  if (fRelation == prEN || fRelation == prNN) return;
  if (fIsList && fType != dtCustomData) {
    fList.emplace(column, param.Items());
    return;
  }
  fValue = Convert(fIsList ? ListAsArray(param.Items()) : param.Value());
  if (fRelation == prBW) fUpperBound = Convert(param.Addon());
  fIsNull = !fValue.Raw() || (fRelation == prBW && !fUpperBound.Raw()) ||
            (IsSearchRelation(fRelation) && fValue.Raw().Length == 0);
}

TVynValueBuffer TColumnTest::Convert(const Variant& value) const {
  if (fType != dtCustomData || !VarAssigned(value)) return VarToBuffer(fType, value);
  if (!fColumn->CustomData()) VynError("CannotConvertValue");
  return VarToBuffer(fType, Variant::Object(fColumn->CustomData()->FromVariant(fColumn, value)));
}

bool TColumnTest::Match(const TVynRecord& record, bool sofar) const {
  if (!fColumn) return sofar;
  const TVynRawValue value = record.GetDataP(fColumn);
  if (!value) return MatchNull(sofar);
  if (fRelation == prEN || fRelation == prNN) return IsEmptyValue(value) == (fRelation == prEN);
  if (fIsNull) return sofar;
  return (fRelation == prEE && IsEmptyValue(value)) || MatchValue(value);
}

bool TColumnTest::MatchNull(bool sofar) const {
  const bool wantsNull = fList ? fList->HasEmptyEntry() : fIsNull;
  switch (fRelation) {
    case prEQ: return wantsNull;
    case prNE: return !wantsNull;
    case prNS: return !fIsNull;
    case prEN: return sofar;
    case prEE: return true;
    case prGE:
    case prLE:
    case prCS: return fIsNull;
    default: return false;
  }
}

bool TColumnTest::MatchValue(TVynRawValue value) const {
  if (fList) return TByteOrderStringList::ListTypes.Has(fType) && fList->Contains(value) != (fRelation == prNE);
  if (fIsList || IsSearchRelation(fRelation)) return Finds(value) != (fRelation == prNE || fRelation == prNS);
  return Compare(value);
}

/// A text contains its parts, a value object decides for itself, and any other value contains only its equal.
bool TColumnTest::Finds(TVynRawValue value) const {
  if (VynAnsiTypes.Has(fType)) return FastMemIPos(fValue.Raw().Ansi(), value.Ansi()) != nullptr;
  if (fType == dtWideString) return value.Wide().contains(fValue.Raw().Wide(), Qt::CaseInsensitive);
  if (fType != dtCustomData) return fComparer(value, fValue.Raw()) == 0;
  const auto object = std::dynamic_pointer_cast<IVynComparable>(BufferToIntf(value));
  return object && object->Matches(BufferToIntf(fValue.Raw()).get(), IsSearchRelation(fRelation));
}

bool TColumnTest::Compare(TVynRawValue value) const {
  const int order = fComparer(value, fValue.Raw());
  switch (fRelation) {
    case prNE: return order != 0;
    case prGT: return order > 0;
    case prGE: return order >= 0;
    case prLT: return order < 0;
    case prLE: return order <= 0;
    case prBW: return order >= 0 && CompareData(fType, value, fUpperBound.Raw(), fOptions) <= 0;
    default: return order == 0;
  }
}

bool TColumnTest::IsEmptyValue(TVynRawValue value) const {
  if (!fZeroIsEmpty) return false;
  if (VynTextTypes.Has(fType)) return value.Length == 0;
  static constexpr std::array<std::byte, sizeof(TFixed)> Zero{};
  return fComparer(value, {Zero.data(), value.Length}) == 0;
}

}  // namespace salvent
