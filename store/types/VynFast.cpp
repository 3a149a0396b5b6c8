#include "store/types/VynFast.h"

#include <algorithm>
#include <numeric>

#include "platform/CodePages.h"
#include "platform/Text.h"

namespace salvent {
namespace {

QChar CharOf(int byte) {
  return AnsiToUnicode(static_cast<char>(byte));
}

TConvertionMaps InitConvertionMaps() {
  TByteMap sorted;
  std::iota(sorted.begin(), sorted.end(), 0);
  std::sort(sorted.begin() + 1, sorted.end(), [](int a, int b) {
    const int order = AnsiCompareStr(QString(CharOf(a)), QString(CharOf(b)));
    return order != 0 ? order < 0 : a < b;
  });

  TConvertionMaps maps;
  for (int place = 0; place < 256; ++place) maps.OrderMap[sorted[place]] = static_cast<std::uint8_t>(place);
  for (int byte = 0; byte < 256; ++byte) {
    const char upper = UnicodeToAnsi(CharOf(byte).toUpper());
    maps.UpperMap[byte] = static_cast<std::uint8_t>(upper != 0 ? upper : byte);
    maps.Caseless[byte] = maps.OrderMap[maps.UpperMap[byte]];
  }
  return maps;
}

}  // namespace

const TConvertionMaps& ConvertionMaps() {
  static const TConvertionMaps maps = InitConvertionMaps();
  return maps;
}

int FastMemCompMap(QByteArrayView a, QByteArrayView b, const TByteMap& map) {
  const auto* left = reinterpret_cast<const std::uint8_t*>(a.data());
  const auto* right = reinterpret_cast<const std::uint8_t*>(b.data());
  for (qsizetype i = 0, count = std::min(a.size(), b.size()); i < count; ++i) {
    if (map[left[i]] != map[right[i]]) return map[left[i]] > map[right[i]] ? 1 : -1;
  }
  return static_cast<int>(a.size() - b.size());
}

const char* FastMemIPos(QByteArrayView pattern, QByteArrayView text) {
  const TByteMap& upper = ConvertionMaps().UpperMap;
  const char* found = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(),
                                  [&](std::uint8_t a, std::uint8_t b) { return upper[a] == upper[b]; });
  return pattern.isEmpty() || found == text.end() ? nullptr : found;
}

}  // namespace salvent
