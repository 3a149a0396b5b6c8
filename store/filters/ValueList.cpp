#include "store/filters/ValueList.h"

#include <algorithm>
#include <string_view>

#include "store/tables/VynColumn.h"

namespace salvent {

TByteOrderStringList::TByteOrderStringList(const TVynColumn& column, const TVynValues& values)
    : fType(column.DataType()) {
  if (!ListTypes.Has(fType)) return;
  const bool isText = VynTextTypes.Has(fType);
  for (const TVynValue& item : values) {
    const TVynValueBuffer value = VarToBuffer(isText ? fType : dtInt64, item.Value);
    const QByteArrayView bytes = value.Raw().Bytes(fType);
    if (bytes.isEmpty()) {
      fHasEmptyEntry = true;
    } else if (const qsizetype size = isText ? bytes.size() : column.DataSize(); size == 1) {
      fCharList += bytes[0];
    } else {
      fEntries.emplace_back(bytes.data(), size);
    }
  }
  std::ranges::sort(fEntries);
}

bool TByteOrderStringList::Contains(TVynRawValue value) const {
  const QByteArrayView bytes = value.Bytes(fType);
  if (bytes.size() == 1) return fCharList.find(bytes[0]) != std::string::npos;
  return std::binary_search(fEntries.begin(), fEntries.end(), std::string_view(bytes.data(), bytes.size()));
}

}  // namespace salvent
