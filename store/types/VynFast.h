#pragma once

#include <array>
#include <cstdint>

#include <QByteArrayView>

// Comparing and searching 8-bit text with one table look-up for each byte.
namespace salvent {

using TByteMap = std::array<std::uint8_t, 256>;

/// The tables of code page 1251.
struct TConvertionMaps {
  TByteMap UpperMap;
  TByteMap OrderMap;  ///< The character's place in dictionary order.
  TByteMap Caseless;  ///< The place of its upper-case form.
};
/// Built at the first call; any thread may ask.
const TConvertionMaps& ConvertionMaps();

/// By the mapped bytes, then by length.
int FastMemCompMap(QByteArrayView a, QByteArrayView b, const TByteMap& map);
inline int FastStrComp(QByteArrayView a, QByteArrayView b) {
  return FastMemCompMap(a, b, ConvertionMaps().OrderMap);
}
inline int FastStrIComp(QByteArrayView a, QByteArrayView b) {
  return FastMemCompMap(a, b, ConvertionMaps().Caseless);
}

/// Where `pattern` first occurs in `text`, ignoring case; null when it doesn't, or is empty.
const char* FastMemIPos(QByteArrayView pattern, QByteArrayView text);

}  // namespace salvent
