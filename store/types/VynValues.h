#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <QByteArrayView>
#include <QStringView>

#include "platform/Variant.h"
#include "store/types/VynTypes.h"

namespace salvent {

/// A value in its buffer form, not owned. It is false for null.
struct TVynRawValue {
  /// The length of the null that a lookup gives when its master record is gone.
  static constexpr int Unresolved = -1;

  explicit operator bool() const { return Data != nullptr; }
  /// A fixed-size value; the data need not be aligned.
  template <class T>
  T As() const {
    T value;
    std::memcpy(&value, Data, sizeof value);
    return value;
  }
  /// 8-bit text; empty for null.
  QByteArrayView Ansi() const { return {static_cast<const char*>(Data), Data ? Length : 0}; }
  /// UTF-16 text; empty for null.
  QStringView Wide() const { return {static_cast<const char16_t*>(Data), Data ? Length : 0}; }
  /// All the bytes of a value of this type.
  QByteArrayView Bytes(TVynDataType type) const {
    return {static_cast<const char*>(Data), Data ? Length * (type == dtWideString ? 2 : 1) : 0};
  }

  const void* Data = nullptr;
  int Length = 0;  ///< Characters of a text, otherwise bytes.
};

/// A value in its buffer form that owns its data. It is null by default.
class TVynValueBuffer {
public:
  TVynValueBuffer() = default;
  TVynValueBuffer(TVynDataType type, TVynRawValue value);

  TVynRawValue Raw() const { return {fIsNull ? nullptr : fBytes.data(), fLength}; }

private:
  std::string fBytes;
  std::shared_ptr<const std::shared_ptr<IInterface>> fObject;
  int fLength = 0;
  bool fIsNull = true;
};

/// A value object of a dtCustomData column that can be ordered and filtered.
class IVynComparable {
public:
  virtual ~IVynComparable() = default;
  virtual int CompareTo(const IInterface* other) const = 0;
  virtual bool Matches(const IInterface* other, bool partial) const = 0;
};

/// A value object of a dtCustomData column that can be exported.
class IVynExportable {
public:
  virtual ~IVynExportable() = default;
  virtual QString ExportText() const = 0;
  virtual Variant ExportValue() const = 0;
};

/// Null for null. Throws DataTypeUnsupported for a type that can't be stored.
Variant BufferToVar(TVynDataType type, TVynRawValue value);
/// Null and Empty give null. Any failure is thrown as CannotConvertValue.
TVynValueBuffer VarToBuffer(TVynDataType type, const Variant& value);

/// The buffer form of a number, a decimal or a date, which needs no buffer of its own.
struct TVynNumber {
  TVynRawValue Raw() const { return {Bytes.data(), Length}; }

  alignas(std::uint64_t) std::array<std::byte, 16> Bytes{};
  int Length = 0;
};
/// VarToBuffer for a value that isn't null and a type of TVynNumber; nothing for the others.
std::optional<TVynNumber> VarToNumber(TVynDataType type, const Variant& value);

/// The value object of a dtCustomData value, whose buffer form is the address of a `shared_ptr<IInterface>`.
std::shared_ptr<IInterface> BufferToIntf(TVynRawValue value);
/// Stores a counted reference in a dtCustomData slot, releasing the one before.
void IntfToBuffer(void* slot, std::shared_ptr<IInterface> object);

/// The three-way comparison of two values that aren't null.
using TVynValueComparer = int (*)(TVynRawValue, TVynRawValue);
/// Honours coNoCase and coPartial. The comparer of a type without an order throws CannotCompareValue.
TVynValueComparer GetValueComparer(TVynDataType type, TVynCompareOptions options);
inline int CompareData(TVynDataType type, TVynRawValue a, TVynRawValue b, TVynCompareOptions options = {}) {
  return GetValueComparer(type, options)(a, b);
}

/// Whether two runs of bytes are equal. Numbers and decimals take at most sixteen bytes: two words, which may overlap,
/// compare them without a call, as the first, middle and last bytes compare a run of one to three, such as the slot of
/// a character.
inline bool SameBytes(const void* a, const void* b, qsizetype size) {
  const auto word = [](const void* bytes, qsizetype at, auto type) {
    decltype(type) value;
    std::memcpy(&value, static_cast<const char*>(bytes) + at, sizeof value);
    return value;
  };
  if (size >= 8 && size <= 16) {
    return word(a, 0, std::uint64_t{}) == word(b, 0, std::uint64_t{}) &&
           word(a, size - 8, std::uint64_t{}) == word(b, size - 8, std::uint64_t{});
  }
  if (size >= 4 && size < 8) {
    return word(a, 0, std::uint32_t{}) == word(b, 0, std::uint32_t{}) &&
           word(a, size - 4, std::uint32_t{}) == word(b, size - 4, std::uint32_t{});
  }
  if (size > 0 && size < 4) {
    const auto* first = static_cast<const unsigned char*>(a);
    const auto* second = static_cast<const unsigned char*>(b);
    return first[0] == second[0] && first[size / 2] == second[size / 2] && first[size - 1] == second[size - 1];
  }
  return size == 0 || std::memcmp(a, b, size) == 0;
}

/// Whether both are null, or both have the same bytes.
inline bool SameData(TVynDataType type, TVynRawValue a, TVynRawValue b) {
  const QByteArrayView first = a.Bytes(type), second = b.Bytes(type);
  return bool(a) == bool(b) && first.size() == second.size() && SameBytes(first.data(), second.data(), first.size());
}

/// RankData of a type that isn't an integer, and of a decimal that RankData doesn't rank itself.
std::uint64_t RankOtherData(TVynDataType type, TVynRawValue value, bool noCase);
/// RankIsExact of a type that isn't an integer or a decimal.
bool OtherRankIsExact(TVynDataType type, std::uint64_t rank);

/// Decimals rank in units of 10^-DecimalRankScale. Within DecimalRankUnits units of zero, a decimal that is a whole
/// number of units ranks as twice that number, offset by the sign bit, and one between two of them as the odd number
/// between their ranks; beyond, decimals rank by their doubles, below and above that band.
inline constexpr int DecimalRankScale = 6;
inline constexpr std::uint64_t DecimalRankUnits = std::uint64_t{1} << 61;
inline constexpr std::uint64_t DecimalRankBandStart = (std::uint64_t{1} << 63) - 2 * DecimalRankUnits;
inline constexpr std::uint64_t DecimalRankBandEnd = (std::uint64_t{1} << 63) + 2 * DecimalRankUnits;

/// A number that never contradicts CompareData: of two values, the one with the smaller rank is the smaller.
/// Equal ranks tell nothing. The integers of most keys rank without a call, as signed numbers with the sign bit
/// flipped, and so do the decimals of prices and amounts, of up to DecimalRankScale places.
inline std::uint64_t RankData(TVynDataType type, TVynRawValue value, bool noCase) {
  constexpr std::uint64_t SignBit = std::uint64_t{1} << 63;
  switch (type) {
    case dtInteger:
    case dtDate: return static_cast<std::uint64_t>(std::int64_t{value.As<std::int32_t>()}) ^ SignBit;
    case dtInt64:
    case dtUInt64:
    case dtCurrency: return static_cast<std::uint64_t>(value.As<std::int64_t>()) ^ SignBit;
    case dtFixed: {
      const auto decimal = value.As<TFixed>();
      const int shift = DecimalRankScale - decimal.Scale;
      constexpr auto Units = static_cast<std::int64_t>(DecimalRankUnits);
      if (std::int64_t units = 0; shift >= 0 && shift <= DecimalRankScale &&
                                  !__builtin_mul_overflow(decimal.Value, Factors[shift], &units) && -Units < units &&
                                  units < Units) {
        return SignBit + 2 * static_cast<std::uint64_t>(units);
      }
      return RankOtherData(type, value, noCase);
    }
    default: return RankOtherData(type, value, noCase);
  }
}

/// Whether RankData gives this rank to one value only, so that two values with it are equal.
inline bool RankIsExact(TVynDataType type, std::uint64_t rank) {
  switch (type) {
    case dtInteger:
    case dtDate:
    case dtInt64:
    case dtUInt64:
    case dtCurrency: return true;
    // No other decimal has the rank of a whole number of units.
    case dtFixed: return rank > DecimalRankBandStart && rank < DecimalRankBandEnd && rank % 2 == 0;
    default: return OtherRankIsExact(type, rank);
  }
}

}  // namespace salvent
