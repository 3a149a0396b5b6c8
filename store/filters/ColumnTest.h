#pragma once

#include <optional>

#include "store/filters/ValueList.h"
#include "store/model/VynPointer.h"
#include "store/tables/VynColumn.h"

namespace salvent {

/// One criterion compiled against one column: its values in the column's buffer form.
class TColumnTest {
public:
  /// With `zeroIsEmpty` a zero or an empty text counts as null. Throws CannotConvertValue.
  TColumnTest(TVynColumn& column, const TVynParam& param, bool zeroIsEmpty);

  /// Null once the column is deleted.
  const TVynColumn* Column() const { return fColumn; }
  /// Where the criterion has nothing to say of the value, the answer is `sofar`.
  bool Match(const TVynRecord& record, bool sofar) const;

private:
  TVynValueBuffer Convert(const Variant& value) const;
  bool MatchNull(bool sofar) const;
  bool MatchValue(TVynRawValue value) const;
  bool Compare(TVynRawValue value) const;
  bool Finds(TVynRawValue value) const;
  bool IsEmptyValue(TVynRawValue value) const;

  TVynPointer<TVynColumn> fColumn;
  TVynDataType fType;
  TVynRelation fRelation;
  TVynCompareOptions fOptions;
  TVynValueComparer fComparer;
  bool fZeroIsEmpty;
  bool fIsList;
  bool fIsNull = false;  ///< The criterion has no usable value.
  TVynValueBuffer fValue;
  TVynValueBuffer fUpperBound;
  std::optional<TByteOrderStringList> fList;
};

constexpr bool IsSearchRelation(TVynRelation relation) {
  return relation == prCS || relation == prNS;
}

}  // namespace salvent
