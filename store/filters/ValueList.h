#pragma once

#include <string>
#include <vector>

#include "store/VynFwd.h"
#include "store/criteria/VynParams.h"
#include "store/types/VynValues.h"

namespace salvent {

/// A criterion's value list in the buffer form of one column, sorted for binary search.
class TByteOrderStringList {
public:
  /// The list stays empty for a type that isn't one of ListTypes.
  TByteOrderStringList(const TVynColumn& column, const TVynValues& values);

  static constexpr TVynDataTypes ListTypes = VynIntegerTypes + VynTextTypes;

  /// By exact bytes, so texts match case-sensitively.
  bool Contains(TVynRawValue value) const;
  /// Whether one of the values was Null, Empty or an empty text.
  bool HasEmptyEntry() const { return fHasEmptyEntry; }

private:
  TVynDataType fType;
  std::vector<std::string> fEntries;
  std::string fCharList;  ///< The entries of one byte, which a scan finds sooner.
  bool fHasEmptyEntry = false;
};

}  // namespace salvent
