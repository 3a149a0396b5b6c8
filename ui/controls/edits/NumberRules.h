#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include <QString>

#include "platform/FlagSet.h"
#include "ui/controls/edits/NumberEditValue.h"

namespace salvent {

enum class TNumberEditOption {
  neoNegativeAllowed,
  neoSignRequired,  ///< Values show with "+" or "-".
  neoNoSpin,
  neoMultipleOfIncrement,  ///< A spin lands on IncrementBase + k * Increment.
  neoHiddenSpin,           ///< With neoNoSpin: the keys and the wheel still spin.
};
using enum TNumberEditOption;
using TNumberEditOptions = FlagSet<TNumberEditOption, std::uint8_t>;

enum class TNumberEditFormat { nefInteger, nefFloat, nefFixed };
using enum TNumberEditFormat;

/// The value of a text with the locale's decimal separator and no grouping.
std::optional<TNumberEditValue> TextToValue(const QString& text);

/// Which texts a number edit takes, and how it writes, limits and steps its values.
struct TNumberRules {
  static constexpr int MostDigits = 18;
  static constexpr int MostDecimals = 15;

  /// One digit, and the sign if there can be one.
  int MinLength() const { return Options.HasAny({neoNegativeAllowed, neoSignRequired}) ? 2 : 1; }
  /// Whether the text may stand in the edit while it is typed.
  bool ValidText(const QString& text) const;
  /// Whether the text would stand but for its decimals, more than the precision allows.
  bool TooManyDecimals(const QString& text) const;
  /// Whether the text would stand but for a leading "+", which only a box that shows its sign takes.
  bool NeedlessPlus(const QString& text) const;
  /// Whether the text is written as a number, be it within the limits or not.
  bool NumberText(const QString& text) const;
  /// The texts of the least and the greatest value that the length, the precision, the sign options and Least allow.
  std::pair<QString, QString> Limits() const;
  QString ValueToText(TNumberEditValue value) const;
  /// Whether the value lies below Least, which only a spin keeps to: a value given below it stays and is refused.
  bool BelowLeast(TNumberEditValue value) const;
  /// The nearest value that the length and the sign options allow.
  TNumberEditValue ValidateValue(TNumberEditValue value) const;
  /// The value so many increments away, within the limits and Least.
  TNumberEditValue Spin(TNumberEditValue value, int steps) const;
  /// How a text shows while the edit has no focus: always with the value that it is read as, and empty without one.
  QString DisplayText(const QString& text, bool thousands) const;

  TNumberEditFormat Format = nefInteger;
  TNumberEditOptions Options = {};
  /// Digits and the sign.
  int MaxLength = MostDigits;
  int Precision = 0;
  double Increment = 1;
  double IncrementBase = 0;
  /// A number below it is refused as one beyond the length is; none when the sign options alone bound the numbers.
  std::optional<TNumberEditValue> Least;
};

}  // namespace salvent
