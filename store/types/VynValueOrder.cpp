#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/Checked.h"
#include "platform/Text.h"
#include "store/model/VynErrors.h"
#include "store/types/VynFast.h"
#include "store/types/VynValues.h"

namespace salvent {
namespace {

constexpr std::uint64_t SignBit = std::uint64_t{1} << 63;

template <class T>
std::int64_t Integer(TVynRawValue value) {
  return value.As<T>();
}

double Real(TVynRawValue value) {
  return value.As<double>();
}

double Days(TVynRawValue value) {
  return std::trunc(Real(value));
}

/// Times are compared in whole seconds.
std::int64_t TimeSeconds(TVynRawValue value) {
  return value.As<std::int32_t>() / 1000;
}

double DateTimeSeconds(TVynRawValue value) {
  const double milliseconds = std::round(Real(value) * MSecsPerDay);
  const double day = std::trunc(milliseconds / MSecsPerDay);
  return day * SecsPerDay + std::trunc(std::abs(milliseconds - day * MSecsPerDay) / 1000);
}

template <auto Measure>
int CompareBy(TVynRawValue a, TVynRawValue b) {
  return CompareValue(Measure(a), Measure(b));
}

template <bool NoCase, bool Partial>
struct TTextOrder {
  static int Ansi(TVynRawValue a, TVynRawValue b) {
    if (Partial) a.Length = std::min(a.Length, b.Length);
    return NoCase ? FastStrIComp(a.Ansi(), b.Ansi()) : FastStrComp(a.Ansi(), b.Ansi());
  }
  static int Wide(TVynRawValue a, TVynRawValue b) {
    if (Partial) a.Length = std::min(a.Length, b.Length);
    return NoCase ? CompareText(a.Wide(), b.Wide()) : a.Wide().compare(b.Wide());
  }
  static TVynValueComparer Of(TVynDataType type) { return type == dtWideString ? Wide : Ansi; }
};

TVynValueComparer GetTextComparer(TVynDataType type, TVynCompareOptions options) {
  if (options.Has(coPartial)) {
    return options.Has(coNoCase) ? TTextOrder<true, true>::Of(type) : TTextOrder<false, true>::Of(type);
  }
  return options.Has(coNoCase) ? TTextOrder<true, false>::Of(type) : TTextOrder<false, false>::Of(type);
}

int CompareDecimals(TVynRawValue a, TVynRawValue b) {
  return FixedCompareValue(a.As<TFixed>(), b.As<TFixed>());
}

int RefuseComparison(TVynRawValue, TVynRawValue) {
  VynError("CannotCompareValue");
}

int CompareObjects(TVynRawValue a, TVynRawValue b) {
  const auto comparable = std::dynamic_pointer_cast<IVynComparable>(BufferToIntf(a));
  return comparable ? comparable->CompareTo(BufferToIntf(b).get()) : RefuseComparison(a, b);
}

std::uint64_t Rank(std::int64_t value) {
  return static_cast<std::uint64_t>(value) ^ SignBit;
}

std::uint64_t Rank(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value + 0.0);  // The sum is never a negative zero.
  return bits & SignBit ? ~bits : bits | SignBit;
}

/// Both operands are exact as long doubles, so equal decimals of different scales get the same rank.
std::uint64_t RoughRank(TFixed value) {
  const int digits = std::abs(value.Scale);
  const long double factor = digits <= MaxFixedScale ? Factors[digits] : std::pow(10.0L, digits);
  return Rank(static_cast<double>(value.Scale >= 0 ? value.Value / factor : value.Value * factor));
}

__extension__ using TWide = __int128;

/// The band of DecimalRankUnits, in which the doubles of the decimals beyond it are squeezed below and above it.
constexpr TWide ExactUnits = DecimalRankUnits;
constexpr TWide BandEnd = DecimalRankBandEnd;

/// The decimals that RankData leaves to a call: of more places than DecimalRankScale, of a negative scale, or whose
/// units a product of 64 bits doesn't count.
std::uint64_t Rank(TFixed value) {
  const int shift = DecimalRankScale - value.Scale;
  if (std::int64_t units = 0; shift >= 0 && shift <= MaxFixedScale &&
                              !__builtin_mul_overflow(value.Value, Factors[shift], &units) && -ExactUnits < units &&
                              units < ExactUnits) {
    return SignBit + 2 * static_cast<std::uint64_t>(units);
  }
  TWide units = 0;  // The value in units, rounded down.
  bool whole = true;
  if (value.Value == 0) {
  } else if (shift > MaxFixedScale + 1) {
    units = value.Value < 0 ? -ExactUnits : ExactUnits;
  } else if (shift >= 0) {
    units = TWide{value.Value} * (shift > MaxFixedScale ? TWide{Factors[MaxFixedScale]} * 10 : Factors[shift]);
  } else if (-shift > MaxFixedScale) {
    units = value.Value < 0 ? -1 : 0;
    whole = false;
  } else {
    const std::int64_t divisor = Factors[-shift];
    units = value.Value / divisor - (value.Value % divisor < 0);
    whole = value.Value % divisor == 0;
  }
  if (-ExactUnits < units && units < ExactUnits) return static_cast<std::uint64_t>(SignBit + 2 * units + !whole);
  const std::uint64_t rough = RoughRank(value) >> 2;
  return units < 0 ? rough : static_cast<std::uint64_t>(BandEnd) + (rough - (SignBit >> 2));
}

/// The weights of as many first characters as fit.
template <class Unit>
std::uint64_t RankText(const Unit* text, int length, const auto& weight) {
  constexpr int Bits = 8 * sizeof(Unit);
  std::uint64_t rank = 0;
  for (int i = 0; i < 64 / Bits; ++i) rank = rank << Bits | (i < length ? weight(text[i]) : 0);
  return rank;
}

}  // namespace

TVynValueComparer GetValueComparer(TVynDataType type, TVynCompareOptions options) {
  switch (type) {
    case dtBoolean:
    case dtByte: return CompareBy<Integer<std::uint8_t>>;
    case dtShort: return CompareBy<Integer<std::int8_t>>;
    case dtSmall: return CompareBy<Integer<std::int16_t>>;
    case dtWord: return CompareBy<Integer<std::uint16_t>>;
    case dtInteger:
    case dtDate: return CompareBy<Integer<std::int32_t>>;
    case dtCardinal: return CompareBy<Integer<std::uint32_t>>;
    case dtInt64:
    case dtUInt64:
    case dtCurrency: return CompareBy<Integer<std::int64_t>>;
    case dtDouble: return CompareBy<Real>;
    case dtDateTime: return options.Has(coPartial) ? CompareBy<Days> : CompareBy<DateTimeSeconds>;
    case dtTime: return CompareBy<TimeSeconds>;
    case dtFixed: return CompareDecimals;
    case dtCustomData: return CompareObjects;
    default: return VynTextTypes.Has(type) ? GetTextComparer(type, options) : RefuseComparison;
  }
}

std::uint64_t RankOtherData(TVynDataType type, TVynRawValue value, bool noCase) {
  switch (type) {
    case dtBoolean:
    case dtByte: return value.As<std::uint8_t>();
    case dtShort: return Rank(Integer<std::int8_t>(value));
    case dtSmall: return Rank(Integer<std::int16_t>(value));
    case dtWord: return value.As<std::uint16_t>();
    case dtCardinal: return value.As<std::uint32_t>();
    case dtDouble: return Rank(Real(value));
    case dtDateTime: return Rank(DateTimeSeconds(value));
    case dtTime: return Rank(TimeSeconds(value));
    case dtFixed: return Rank(value.As<TFixed>());
    case dtChar:
    case dtAnsiString:
    case dtMemoString: {
      const TByteMap& map = noCase ? ConvertionMaps().Caseless : ConvertionMaps().OrderMap;
      return RankText(value.Ansi().data(), value.Length, [&](std::uint8_t byte) { return map[byte]; });
    }
    case dtWideString:
      return RankText(value.Wide().utf16(), value.Length, [&](char16_t unit) { return noCase ? UpCase(unit) : unit; });
    default: return 0;
  }
}

bool OtherRankIsExact(TVynDataType type, std::uint64_t rank) {
  switch (type) {
    case dtBoolean:
    case dtByte:
    case dtShort:
    case dtSmall:
    case dtWord:
    case dtCardinal: return true;
    case dtFixed: return RankIsExact(type, rank);
    default: return false;
  }
}

}  // namespace salvent
