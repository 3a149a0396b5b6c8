#pragma once

#include <QVarLengthArray>

#include "store/tables/VynRecord.h"
#include "store/views/VynOrder.h"

namespace salvent {

/// What a view is searched for: a value for each of the first columns of an order, which must outlive the key.
class TVynSearchKey {
public:
  /// A key without values as yet.
  explicit TVynSearchKey(const TVynOrderColumnList& order) : fOrder(order) {}
  /// Converts the values to the types of their columns, ignoring the spare ones.
  TVynSearchKey(const TVynOrderColumnList& order, TVynValueSpan values);
  /// The record's present values in all the columns.
  TVynSearchKey(const TVynOrderColumnList& order, const TVynRecord* record);

  /// Adds the value of the next column.
  void Append(TVynRawValue value);
  void Append(const Variant& value);

  const TVynOrderColumnList& Order() const { return fOrder; }
  int Count() const { return static_cast<int>(fValues.size()); }
  TVynRawValue operator[](int index) const {
    const TValue& value = fValues[index];
    return value.Copy < 0 ? value.Raw : fCopies[value.Copy].Raw();
  }
  /// Null for a key made of values.
  const TVynRecord* Record() const { return fRecord; }

private:
  /// A value read where it lies, or the place of its copy.
  struct TValue {
    TVynRawValue Raw;
    int Copy = -1;
  };

  /// Fits a text to its column, as it would be stored.
  TVynRawValue Fitted(TVynRawValue value) const;

  const TVynOrderColumnList& fOrder;
  QVarLengthArray<TValue, 3> fValues;
  QVarLengthArray<TVynValueBuffer, 3> fCopies;
  const TVynRecord* fRecord = nullptr;
};

}  // namespace salvent
