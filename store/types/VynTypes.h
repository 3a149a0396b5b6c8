#pragma once

#include <array>
#include <cstdint>

#include "platform/FlagSet.h"

namespace salvent {

/// The type of a column. The codes are stored in table streams.
enum class TVynDataType : std::uint8_t {
  dtUnknown,
  dtBoolean,
  dtShort,
  dtSmall,
  dtInteger,
  dtInt64,
  dtByte,
  dtWord,
  dtCardinal,
  dtUInt64,  ///< Read, written and compared as signed.
  dtChar,    ///< 8-bit text in a slot of the column's length, ended by a zero byte when shorter.
  dtDouble,
  dtCurrency,
  dtDateTime,
  dtDate,  ///< A 32-bit day number; day 1 is 0001-01-01.
  dtTime,  ///< 32-bit milliseconds since midnight.
  dtAnsiString,
  dtWideString,
  dtExtended,
  dtMemoString,  ///< 8-bit text kept outside the record, shared through the column's dictionary.
  dtFixed,
  dtCustomData,  ///< A value object.
};
using enum TVynDataType;
using TVynDataTypes = FlagSet<TVynDataType, std::uint32_t>;

inline constexpr auto VynIntegerTypes = TVynDataTypes::Range(dtShort, dtUInt64);
inline constexpr auto VynNumericTypes = VynIntegerTypes + TVynDataTypes{dtDouble, dtCurrency, dtFixed};
inline constexpr TVynDataTypes VynAnsiTypes{dtChar, dtAnsiString, dtMemoString};
inline constexpr auto VynTextTypes = VynAnsiTypes + dtWideString;
inline constexpr TVynDataTypes VynDateTimeTypes{dtDateTime, dtDate, dtTime};

/// Whether a raw value of one type is also one of the other.
constexpr bool HaveSameBufferForm(TVynDataType a, TVynDataType b) {
  return a == b || VynAnsiTypes.HasAll({a, b});
}

/// By type code.
inline constexpr std::array VynTypeNames{
    "Unknown", "Boolean",      "Short (Int8)",  "Small (Int16)",     "Integer (Int32)",
    "Int64",   "Byte (UInt8)", "Word (UInt16)", "Cardinal (UInt32)", "UInt64",
    "Char",    "Double",       "Currency",      "DateTime",          "Date",
    "Time",    "AnsiString",   "WideString",    "Extended",          "MemoString",
    "Fixed",   "CustomData"};

/// By type code, the bytes that a value takes in a record; 0 where that depends on the column or it can't be stored.
inline constexpr std::array DataSizeMap{0, 1, 1, 2, 4, 8, 1, 2, 4, 8, 1, 8, 8, 8, 4, 4, 0, 0, 0, 8, 10, 8};

/// The length of a new text column.
inline constexpr int DefaultVariableLength = 32;
/// The decimals with which dtCurrency values show unless the column says otherwise.
inline constexpr int CurrencyDecimals = 2;
/// The dtDate day number of the TDateTime 0.
inline constexpr int VynDateDelta = 693'594;

enum class TVynAttribute : std::uint8_t {
  caAllowNull,
  caReadOnly,
  caAutoInc,
  caCalculated,
  caAutoTrim,  ///< Too long a text is cut instead of refused.
  caCaseless,
  caRowDecimals,  ///< Numbers show with the decimals of their record.
  caZeroEmpty,    ///< Zero and false show as empty text.
  caDelayedCalc,  ///< Calculated at the first read, and again after the table's Dirty.
  caShowSign,
  caAlwaysRender,
  caVirtualKey,  ///< Of a lookup column: its key is not stored but read from the master record.
  caDontStore,   ///< Calculated at every read.
  caCurrency,
  caLazyLookup,  ///< Of a lookup column: the master record is found at the first read, not when the key is written.
};
using enum TVynAttribute;
using TVynAttributes = FlagSet<TVynAttribute, std::uint16_t>;

/// A role that the record layout derives from a column's properties.
enum class TVynOccurence : std::uint8_t {
  coAutoInc,
  coCalculated,
  coCaseless,
  coHasDefault,
  coExpression,
  coReference,  ///< A lookup column: its slot holds the position of a master record.
  coLookupKey,
  coForeignKey,
  coDelayedCalc,
  coShortLookup,  ///< The position is a TVynStaticLookup.
  coVirtualKey,
  coMemoString,
  coDontStore,
  coLazyLookup,
  coCustomData,
};
using enum TVynOccurence;
using TVynOccurences = FlagSet<TVynOccurence, std::uint16_t>;

enum class TVynCompareOption : std::uint8_t {
  coNoCase,
  coPartial,  ///< A text equals any beginning of it; dates with times are compared by the day.
  coUseRowID,
};
using enum TVynCompareOption;
using TVynCompareOptions = FlagSet<TVynCompareOption, std::uint8_t>;

enum class TVynSortOption : std::uint8_t { soNoCase, soDescending, soNoLookup };
using enum TVynSortOption;
using TVynSortOptions = FlagSet<TVynSortOption, std::uint8_t>;

enum class TVynLocateOption : std::uint8_t {
  loNoCase,
  loPartial,
  loLastRow,   ///< The last of several equal rows instead of the first.
  loNearest,   ///< Without an equal row, the row where the key would stand.
  loNoKeyRow,  ///< The key record itself doesn't count.
  loUseRowID,
};
using enum TVynLocateOption;
using TVynLocateOptions = FlagSet<TVynLocateOption, std::uint8_t>;

/// The states from rsDefaults on last for one operation of the store itself.
enum class TVynRecordState : std::uint8_t {
  rsDetached,
  rsRegular,
  rsEditing,
  rsDestroy,
  rsDefaults,
  rsCalculate,
  rsForced,
  rsOriginal,
};
using enum TVynRecordState;
using TVynRecordStates = FlagSet<TVynRecordState, std::uint8_t>;

enum class TVynRecordFlag : std::uint8_t { rfHighlight, rfSwapped };
using enum TVynRecordFlag;
using TVynRecordFlags = FlagSet<TVynRecordFlag, std::uint8_t>;

/// A viSpecial column shows only in a viSpecial store.
enum class TVynVisibility : std::uint8_t { viNothing, viRegular, viSpecial };
using enum TVynVisibility;

/// Where a lookup's master record is in its table. The defaults mark a lookup that is resolved at its next read.
struct TVynNormalLookup {
  std::int32_t Index = -1;
  std::uint32_t RowID = 0xFFFFFFFF;
};
/// The same for a master table with vtoStaticData, whose rows never move.
struct TVynStaticLookup {
  std::uint16_t Index = 0xFFFF;
};

}  // namespace salvent
