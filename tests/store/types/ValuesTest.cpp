#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "store/types/VynFast.h"
#include "store/types/VynSplit.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

int Compare(TVynDataType type, const Variant& a, const Variant& b, TVynCompareOptions options = {}) {
  const int order = CompareData(type, VarToBuffer(type, a).Raw(), VarToBuffer(type, b).Raw(), options);
  return (order > 0) - (order < 0);
}

TEST(Values, TakeTheirBufferFormAndComeBackTyped) {
  const struct {
    TVynDataType Type;
    Variant Written;
    const char* Hex;
    Variant Read;
  } cases[] = {
      {dtBoolean, 5, "01", true},
      {dtShort, -1, "ff", std::int8_t{-1}},
      {dtWord, 0x12345, "4523", std::uint16_t{0x2345}},
      {dtCardinal, -1, "ffffffff", 0xFFFFFFFFu},
      {dtUInt64, "7", "0700000000000000", std::int64_t{7}},
      {dtCurrency, 1.5, "983a000000000000", Currency{15'000}},
      {dtFixed, TFixed(150, 2), "96000000000000000200", TFixed(150, 2)},
      {dtDate, Variant::Date(1.75), "5b950a00", Variant::Date(1)},
      {dtTime, Variant::Date(9.5), "002e9302", Variant::Date(0.5)},
      {dtAnsiString, "Aя", "41ff", "Aя"},
      {dtWideString, "я", "4f04", Variant::OleStr("я")},
  };
  for (const auto& [type, written, hex, read] : cases) {
    SCOPED_TRACE(VynTypeNames[static_cast<int>(type)]);
    const TVynValueBuffer buffer = VarToBuffer(type, written);
    EXPECT_EQ(buffer.Raw().Bytes(type).toByteArray().toHex(), hex);
    EXPECT_TRUE(BufferToVar(type, buffer.Raw()).IsIdentical(read));
  }
  EXPECT_FALSE(VarToBuffer(dtInteger, Null).Raw());
  EXPECT_TRUE(VarToBuffer(dtChar, "").Raw());
  EXPECT_EQ(VynErrorOf([] { VarToBuffer(dtExtended, 1); }), "Cannot convert value to column datatype");
  EXPECT_EQ(VynErrorOf([] { VarToBuffer(dtInteger, "x"); }), "Cannot convert value to column datatype");
}

TEST(Values, CompareByTheRulesOfTheirType) {
  const auto at = [](int milliseconds) { return Variant::Date(45'000 + EncodeTime(10, 0, 0, milliseconds)); };
  EXPECT_EQ(Compare(dtTime, at(100), at(900)), 0);
  EXPECT_EQ(Compare(dtDateTime, at(100), at(900)), 0);
  EXPECT_EQ(Compare(dtDateTime, at(0), Variant::Date(45'000.9), coPartial), 0);
  EXPECT_EQ(Compare(dtUInt64, MIN_INT64, 1), -1);
  for (TVynDataType type : {dtAnsiString, dtWideString}) {
    EXPECT_EQ(Compare(type, "ABCD", "AB", coPartial), 0);
    EXPECT_EQ(Compare(type, "AB", "ABCD", coPartial), -1);
    EXPECT_EQ(Compare(type, "ab", "AB", coNoCase), 0);
  }
  EXPECT_EQ(Compare(dtAnsiString, "ёж", "ЁЖ", coNoCase), 0);
  EXPECT_EQ(VynErrorOf([] { CompareData(dtUnknown, {}, {}); }), "Data type not supported in comparison");
}

TEST(Values, RankAsTheyCompare) {
  const std::pair<TVynDataType, std::vector<Variant>> ascending[] = {
      {dtShort, {-128, -1, 0, 127}},
      {dtInt64, {MIN_INT64, -1, 0, MAX_INT64}},
      {dtDouble, {-1e300, -1.5, 0.0, 1e-300, 2.0}},
      {dtFixed,
       {TFixed(-1, -20), TFixed(-3, -12), TFixed(-5, -3), TFixed(-1, 9), TFixed(0, 2), TFixed(1, 7), TFixed(1, 6),
        TFixed(149, 2), TFixed(15, 1), TFixed(2'305'843'009'213, 0), TFixed(2'305'843'009'214, 0), MAX_INT64}},
      {dtDateTime, {-2.5, -1.25, -1.5, 0.0, 45'000.5}},
      {dtAnsiString, {"", "1", "a", "ab", "B", "е", "ё", "ж"}},
      {dtWideString, {"", "B", "a", "ab", "я"}},
  };
  for (const auto& [type, values] : ascending) {
    const auto rank = [&](const Variant& value) { return RankData(type, VarToBuffer(type, value).Raw(), false); };
    for (std::size_t i = 1; i < values.size(); ++i) {
      EXPECT_EQ(Compare(type, values[i - 1], values[i]), -1) << VynTypeNames[static_cast<int>(type)] << i;
      EXPECT_LT(rank(values[i - 1]), rank(values[i])) << VynTypeNames[static_cast<int>(type)] << i;
    }
  }
}

TEST(Values, RankAloneWhenNoOtherValueSharesTheRank) {
  struct Case {
    TVynDataType Type;
    Variant Value;
    bool Alone;
  };
  const Case cases[] = {
      {dtInt64, MIN_INT64, true},        {dtInteger, -7, true},         {dtFixed, TFixed(0, 3), true},
      {dtFixed, TFixed(-15, 1), true},   {dtFixed, TFixed(1, 6), true}, {dtFixed, TFixed(-1, 7), false},
      {dtFixed, TFixed(-3, -12), false}, {dtDouble, 1.5, false},        {dtAnsiString, "a", false},
  };
  for (const auto& [type, value, alone] : cases) {
    const std::uint64_t rank = RankData(type, VarToBuffer(type, value).Raw(), false);
    EXPECT_EQ(RankIsExact(type, rank), alone)
        << VynTypeNames[static_cast<int>(type)] << ' ' << value.ToString().toStdString();
  }
  // Equal decimals of different scales share their rank.
  const auto rank = [](TFixed value) { return RankData(dtFixed, VarToBuffer(dtFixed, value).Raw(), false); };
  EXPECT_EQ(rank(TFixed(-15, 1)), rank(TFixed(-1500, 3)));
  EXPECT_EQ(rank(TFixed(2, 0)), rank(TFixed(2'000'000'000, 9)));
  EXPECT_EQ(rank(TFixed(1, 7)), rank(TFixed(9, 7)));
}

/// Every pair of values, not only neighbours: a value on either side of the band of decimals that rank exactly, at the
/// ends of the integers and of the 64-bit products of decimals, and equal decimals of other scales. A decimal that
/// RankData ranks itself gets the rank that the call which ranks the rest would give it.
TEST(Values, RankNeverAgainstTheirOrderAtTheEdgesOfTheirRanges) {
  constexpr std::int64_t Band = std::int64_t{1} << 61;  // In millionths.
  constexpr std::int64_t Millions = Band / 1'000'000;
  // clang-format off
  const std::pair<TVynDataType, std::vector<Variant>> sets[] = {
      {dtFixed, {TFixed(0, 0), TFixed(0, 6), TFixed(0, -5), TFixed(0, 18), TFixed(1, 6), TFixed(-1, 6), TFixed(1, 7),
                 TFixed(-1, 7), TFixed(10, 7), TFixed(15, 1), TFixed(1'500'000, 6), TFixed(-15, 1),
                 TFixed(-1'500'000, 6), TFixed(Band - 1, 6), TFixed(Band, 6), TFixed(Band + 1, 6), TFixed(1 - Band, 6),
                 TFixed(-Band, 6), TFixed(-Band - 1, 6), TFixed(Millions, 0), TFixed(Millions + 1, 0),
                 TFixed(-Millions, 0), TFixed(-Millions - 1, 0), TFixed(Millions * 1'000'000, 6),
                 TFixed(-Millions * 1'000'000, 6), TFixed(Millions * 10, 1), TFixed(MAX_INT64, 0), TFixed(MIN_INT64, 0),
                 TFixed(MAX_INT64, 6), TFixed(MIN_INT64, 6), TFixed(MIN_INT64 + 1, 6), TFixed(1, -12), TFixed(-1, -12),
                 TFixed(3, -12), TFixed(-3, -12), TFixed(1, -13), TFixed(-1, -13), TFixed(MAX_INT64, 18),
                 TFixed(MIN_INT64, 18)}},
      {dtInteger, {std::numeric_limits<std::int32_t>::min(), -1, 0, 1, std::numeric_limits<std::int32_t>::max()}},
      {dtDate, {Variant::Date(-700'000), Variant::Date(-1), Variant::Date(0), Variant::Date(2'900'000)}},
      {dtInt64, {MIN_INT64, MIN_INT64 + 1, -1, 0, 1, MAX_INT64 - 1, MAX_INT64}},
      {dtUInt64, {MIN_INT64, -1, 0, 1, MAX_INT64}},
      {dtCurrency, {Currency{MIN_INT64}, Currency{-1}, Currency{0}, Currency{1}, Currency{MAX_INT64}}},
  };
  // clang-format on
  for (const auto& [type, values] : sets) {
    for (const Variant& a : values) {
      const std::uint64_t rankA = RankData(type, VarToBuffer(type, a).Raw(), false);
      if (type == dtFixed) {
        EXPECT_EQ(rankA, RankOtherData(type, VarToBuffer(type, a).Raw(), false)) << a.ToString().toStdString();
      }
      for (const Variant& b : values) {
        const std::uint64_t rankB = RankData(type, VarToBuffer(type, b).Raw(), false);
        const int order = Compare(type, a, b);
        SCOPED_TRACE(
            QString("%1 %2 %3").arg(VynTypeNames[static_cast<int>(type)], a.ToString(), b.ToString()).toStdString());
        if (rankA != rankB) EXPECT_EQ(order, rankA < rankB ? -1 : 1);
        if (order == 0) EXPECT_EQ(rankA, rankB);
        if (rankA == rankB && RankIsExact(type, rankA)) EXPECT_EQ(order, 0);
      }
    }
  }
}

/// A run of each length up to beyond two words differs from its copy in any one byte.
TEST(Values, HaveTheSameBytesOnlyWhereEveryByteIsTheSame) {
  for (int size = 0; size <= 20; ++size) {
    std::vector<char> run(size), copy(size);
    for (int at = 0; at < size; ++at) run[at] = copy[at] = static_cast<char>('a' + at);
    EXPECT_TRUE(SameBytes(run.data(), copy.data(), size)) << size;
    for (int at = 0; at < size; ++at) {
      copy[at] = '#';
      EXPECT_FALSE(SameBytes(run.data(), copy.data(), size)) << size << ' ' << at;
      copy[at] = run[at];
    }
  }
}

TEST(AnsiText, IsSearchedIgnoringCase) {
  const QByteArray text = "kurs \xF0\xF3\xE1";
  EXPECT_EQ(FastMemIPos("S \xD0", text), text.constData() + 3);
  EXPECT_EQ(FastMemIPos("x", text), nullptr);
  EXPECT_EQ(FastMemIPos("", text), nullptr);
}

TEST(DelimitedText, DropsOnlyATrailingEmptyPieceWhenSplitAndAllWhenUnited) {
  EXPECT_EQ(Split("a,,b,", u','), (QStringList{"a", "", "b"}));
  EXPECT_EQ(Split("", u','), QStringList());
  EXPECT_EQ(Unite({"a", "", "b"}, u','), "a,b");
}

}  // namespace
}  // namespace salvent
