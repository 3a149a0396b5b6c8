#pragma once

#include <array>
#include <cstdint>
#include <map>

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include "platform/Fixed.h"

namespace salvent {

/// 8-bit text, cut or padded with spaces to a fixed width.
template <int Width>
struct TPaddedText : std::array<char, Width> {
  TPaddedText(QByteArrayView text = {}) {
    this->fill(' ');
    std::copy_n(text.begin(), std::min<qsizetype>(text.size(), Width), this->begin());
  }
  QByteArrayView Text() const { return {this->data(), Width}; }
  bool IsBlank() const { return static_cast<unsigned char>(this->front()) <= ' '; }
};

/// The key of a security as the engine writes it.
struct TKelmaSecurity {
  static TKelmaSecurity Of(const QString& board, const QString& code);

  TPaddedText<4> SecBoard = {};
  TPaddedText<12> SecCode = {};
  TPaddedText<4> MarketId = {};
};

/// What it takes to read and show a security's numbers.
struct TKelmaSecurityProps {
  void SetMinStep(TFixed step);
  /// A row that claims more decimals than a price can have, or fewer than none, has none.
  void BoundDecimals() {
    if (Decimals < 0 || Decimals > MaxDecimals) Decimals = 0;
  }

  static constexpr int MaxDecimals = 15;

  int Decimals = 0;
  int LotDivider = 1;
  int MinStepDecimals = 0;
};

struct TSecurityAttributes {
  TKelmaSecurity Security;
  TKelmaSecurityProps Props;
};
using PSecurityAttributes = const TSecurityAttributes*;

/// The attributes of every security seen, to be had without touching the store. Searches give null for none.
class TSecurityAttributeList {
public:
  TSecurityAttributeList() = default;
  /// Its indexes point into its items.
  TSecurityAttributeList(const TSecurityAttributeList&) = delete;
  TSecurityAttributeList& operator=(const TSecurityAttributeList&) = delete;

  /// A security that is known keeps its attributes.
  PSecurityAttributes Add(const TKelmaSecurity& security, const TKelmaSecurityProps& props);
  void Clear();
  int Count() const { return static_cast<int>(fItems.size()); }

  PSecurityAttributes Find(const TKelmaSecurity& security) const;
  /// The board's first security by code.
  PSecurityAttributes FindBoard(const TKelmaSecurity& security) const;
  /// The first security seen with that code, on whatever board.
  PSecurityAttributes FindSecUniq(const TKelmaSecurity& security) const;

private:
  /// The bytes of the board and the code as big-endian numbers, which compare as the bytes do.
  using TKey = std::pair<std::uint64_t, std::uint64_t>;
  static TKey KeyOf(const TPaddedText<4>& board, const TPaddedText<12>& code);

  /// In order, for the search of a board; Find goes by the hash, as a row asks for its security at random.
  std::map<TKey, TSecurityAttributes> fItems;
  QHash<TKey, PSecurityAttributes> fItemsByKey;
  std::map<TKey, PSecurityAttributes> fSecUniqList;
};

/// Whether the prices of a board with these order methods show the decimals of their price step.
constexpr bool NeedMinStepDecimals(std::int64_t orderMethods) {
  return (orderMethods & (1 << 20 | 1 << 21)) != 0;
}

}  // namespace salvent
