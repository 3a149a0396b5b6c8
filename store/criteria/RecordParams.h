#pragma once

#include <optional>

#include <QChar>
#include <QString>

#include "store/VynFwd.h"
#include "store/criteria/VynParams.h"

// Criteria and records. A criterion's value "%NAME" is a reference: it stands for that column of some record.
// "%!NAME" asks for the other value of a two-valued lookup, such as the opposite side of an order.
// The routines do nothing for a null record.
namespace salvent {

struct TParamReference {
  bool operator==(const TParamReference&) const = default;

  QString Name;
  bool Inverted = false;
};

/// The reference that a value is, if any. A text that begins with "%%" is an ordinary value.
std::optional<TParamReference> IsReference(const Variant& value);

/// Writes one character into a dtChar column; does nothing for a column of another type.
void SetVynChar(TVynRecord* row, const TVynColumn* column, QChar value);
/// A column's value, with a value object turned into its plain value. Without `allowArrays` an array gives its first
/// element, or Null.
Variant GetVynVariant(const TVynRecord* row, const TVynColumn* column, bool allowArrays);

/// Resolves the references of the target's enabled criteria against the criteria of `source`.
void MergeParams(TVynParams& target, const TVynParams& source);

/// Resolves the references of the enabled criteria. One that finds an empty value is deleted, subject to poStoreNull
/// and poSkipNull. With `ignoreZeroes` a zero in a caZeroEmpty column is empty too.
void FillParamsFromRecord(TVynParams& params, const TVynRecord* row, bool ignoreZeroes = false);
/// Makes `target` the resolved copy of the enabled criteria of `source`. New ones are appended in reverse order.
void FillParamsFromRecord(TVynParams& target, const TVynParams& source, const TVynRecord* row,
                          bool ignoreZeroes = false);

/// Replaces the criteria with the record's values, lookup columns apart.
void RecordToParams(const TVynRecord* source, TVynParams& target, bool visibleOnly = false, bool ignoreNulls = false);
/// Writes the enabled criteria into the columns of the same names.
void ParamsToRecord(const TVynParams& source, TVynRecord* target, bool visibleOnly = false);

}  // namespace salvent
