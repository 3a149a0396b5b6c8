#include "store/expressions/BuiltInLibraries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "foundation/translation/Texts.h"
#include "platform/Checked.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {
namespace {

using TArguments = const TExpressionArguments&;
using TFunctions = std::vector<TLibraryFunction>;

constexpr TText BooleanTrue{"sBooleanTrue", "Y"};
constexpr TText BooleanFalse{"sBooleanFalse", "N"};

bool IsBooleanType(TVarType type) {
  return type == varBoolean;
}

bool IsDateType(TVarType type) {
  return type == varDate;
}

bool IsNegatable(TVarType type) {
  return IsBooleanType(type) || IsNumericType(type);
}

Variant Not(TArguments arguments) {
  const Variant& value = arguments[0];
  switch (value.Type()) {
    case varBoolean: return !value.ToBool();
    case varByte: return static_cast<std::uint8_t>(~value.ToInt64());
    case varWord: return static_cast<std::uint16_t>(~value.ToInt64());
    case varLongWord: return static_cast<std::uint32_t>(~value.ToInt64());
    default: return IsIntegerType(value.Type()) ? Variant(~value.ToInt64()).AsType(value.Type()) : ~value.ToInt();
  }
}

Variant FirstAssigned(TArguments arguments) {
  int index = 0;
  while (index < arguments.Count() - 1 && !VarAssigned(arguments[index])) ++index;
  return arguments[index];
}

TFunctions GeneralFunctions() {
  return {
      {"NOT", Takes({IsNegatable}), Not},
      {"IIF", Takes({IsBooleanType, nullptr, nullptr}), [](TArguments a) { return a[a[0].ToBool() ? 1 : 2]; }},
      {"NVL", [](TArguments a) { return a.Count() > 0; }, FirstAssigned},
  };
}

double Finite(double value) {
  if (!std::isfinite(value)) throw EInvalidOp("Invalid floating point operation");
  return value;
}

/// A function of one number that has its own result for an integer, or else treats it as a real.
TLibraryFunction MathFunction(const char* name, double (*ofReal)(double),
                              Variant (*ofInteger)(std::int64_t) = nullptr) {
  return {name, Takes({IsNumericType}), [=](TArguments a) -> Variant {
            if (ofInteger && IsIntegerType(a[0].Type())) return ofInteger(a[0].ToInt64());
            return Finite(ofReal(a[0].ToDouble()));
          }};
}

/// A half rounds away from zero. To tens or beyond, the number is first scaled by the power of ten as a float, which
/// lies a little off the true one and so tips a half one way or the other: 0.1 as a float lies above 0.1, so 125
/// rounds to 130, and 0.01 below 0.01, so 1250 rounds to 1200. The result is then the exact multiple.
Variant RoundToDecimals(TArguments arguments) {
  if (IsIntegerType(arguments[0].Type())) return arguments[0].ToInt64();
  const int decimals = arguments.Count() > 1 ? arguments[1].ToInt() : 0;
  // A decimal is rounded as it is: as a double, its 1.005 would lie below the half.
  if ((VarIsFixed(arguments[0]) || arguments[0].Type() == varCurrency) && decimals >= 0) {
    const TFixed value = arguments[0].ToFixed();
    if (decimals >= value.Scale) return FixedToDouble(value);
    if (decimals >= std::max<int>(value.Scale, 0) - MaxFixedScale) {
      return FixedToDouble(FixedRoundTo(value, decimals, rmHalfUp));
    }
  }
  const long double value = arguments[0].ToDouble();
  if (decimals >= 0) {
    const long double factor = std::pow(10.0L, static_cast<long double>(decimals));
    return Finite(static_cast<double>(std::round(value * factor) / factor));
  }
  const long double tipping = static_cast<float>(std::pow(10.0L, static_cast<long double>(decimals)));
  return Finite(
      static_cast<double>(std::round(value * tipping) * std::pow(10.0L, -static_cast<long double>(decimals))));
}

/// The first argument that no other lies beyond in that direction: -1 for the least, 1 for the greatest.
TLibraryFunction Extreme(const char* name, int direction) {
  const auto allNumeric = [](TArguments a) {
    for (int i = 0; i < a.Count(); ++i) {
      if (!a[i].IsNumeric()) return false;
    }
    return a.Count() > 0;
  };
  return {name, allNumeric, [direction](TArguments a) {
            int best = 0;
            for (int i = 1; i < a.Count(); ++i) {
              if (VarCompareValue(a[i], a[best]) == direction) best = i;
            }
            return a[best];
          }};
}

TFunctions MathFunctions() {
  return {
      MathFunction(
          "Int", [](double x) { return std::trunc(x); }, [](std::int64_t n) -> Variant { return n; }),
      MathFunction(
          "Frac", [](double x) { return x - std::trunc(x); }, [](std::int64_t) -> Variant { return std::uint8_t{0}; }),
      MathFunction("SQRT", [](double x) { return std::sqrt(x); }),
      MathFunction(
          "Abs", [](double x) { return std::abs(x); },
          [](std::int64_t n) -> Variant { return n < 0 ? CheckedNeg(n) : n; }),
      MathFunction("Sin", [](double x) { return std::sin(x); }),
      MathFunction("Cos", [](double x) { return std::cos(x); }),
      MathFunction("Tan", [](double x) { return std::tan(x); }),
      MathFunction("Atn", [](double x) { return std::atan(x); }),
      MathFunction("Exp", [](double x) { return std::exp(x); }),
      MathFunction("Ln", [](double x) { return std::log(x); }),
      {"Round", Takes({IsNumericType, IsIntegerType}, 1), RoundToDecimals},
      Extreme("Min", -1),
      Extreme("Max", 1),
      MathFunction("Float", [](double x) { return x; }),
  };
}

TLibraryFunction ConstantFunction(const char* name, const Variant& value) {
  return {name, Takes({}), [value](TArguments) { return value; }};
}

TLibraryFunction ClockFunction(const char* name, TDateTime (*read)(), int days = 0) {
  return {name, Takes({}), [=](TArguments) { return Variant::Date(read() + days); }};
}

TFunctions ConstantFunctions() {
  return {
      ConstantFunction("True", true),           ConstantFunction("False", false), ClockFunction("Date", Today),
      ConstantFunction("Pi", std::numbers::pi), ConstantFunction("Null", Null),   ClockFunction("Time", TimeOfDay),
  };
}

TLibraryFunction TextFunction(const char* name, Variant (*ofText)(const QString&)) {
  return {name, Takes({IsStringType}), [ofText](TArguments a) { return ofText(a[0].ToString()); }};
}

Variant Proper(const QString& text) {
  return Variant::OleStr(text.left(1).toUpper() + text.mid(1).toLower());
}

/// The optional third argument of Copy and Delete.
qsizetype LengthArgument(TArguments arguments) {
  return arguments.Count() > 2 ? std::max(arguments[2].ToInt(), 0) : arguments[0].ToString().size();
}

Variant Copy(TArguments arguments) {
  return arguments[0].ToString().mid(std::max(arguments[1].ToInt(), 1) - 1, LengthArgument(arguments));
}

Variant Delete(TArguments arguments) {
  QString text = arguments[0].ToString();
  const int start = arguments[1].ToInt();
  return start < 1 ? text : text.remove(start - 1, LengthArgument(arguments));
}

Variant Pos(TArguments arguments) {
  const QString wanted = arguments[0].ToString();
  return wanted.isEmpty() ? 0 : static_cast<int>(arguments[1].ToString().indexOf(wanted)) + 1;
}

Variant Str(TArguments arguments) {
  if (arguments[0].Type() == varBoolean) return arguments[0].ToBool() ? BooleanTrue() : BooleanFalse();
  return VarToStr(arguments[0]);
}

TFunctions StringFunctions() {
  return {
      TextFunction("Trim", [](const QString& s) -> Variant { return Trim(s); }),
      TextFunction("Len", [](const QString& s) -> Variant { return static_cast<int>(s.size()); }),
      TextFunction("Upper", [](const QString& s) { return Variant::OleStr(s.toUpper()); }),
      TextFunction("Lower", [](const QString& s) { return Variant::OleStr(s.toLower()); }),
      TextFunction("Proper", Proper),
      {"Copy", Takes({IsStringType, IsIntegerType, IsIntegerType}, 1), Copy},
      {"Delete", Takes({IsStringType, IsIntegerType, IsIntegerType}, 1), Delete},
      {"Pos", Takes({IsStringType, IsStringType}), Pos},
      {"Str", Takes({nullptr}), Str},
      {"FormatFloat", Takes({IsStringType, IsNumericType}),
       [](TArguments a) { return FormatFloat(a[0].ToString(), a[1].ToDouble()); }},
      {"FormatCurr", Takes({IsStringType, IsNumericType}),
       [](TArguments a) { return FormatFixed(a[0].ToString(), a[1].ToCurrency()); }},
      {"FormatDateTime", Takes({IsStringType, IsDateType}),
       [](TArguments a) { return FormatDateTime(a[0].ToString(), a[1].ToDateTime()); }},
  };
}

TLibraryFunction DateField(const char* name, int (*field)(QDate)) {
  return {name, Takes({IsDateType}),
          [field](TArguments a) { return static_cast<std::uint16_t>(field(ToQDate(a[0].ToDateTime()))); }};
}

/// Makes a date of three arguments, the month in the middle.
TLibraryFunction DateEncoder(const char* name, int yearIndex, int dayIndex) {
  return {name, Takes({IsIntegerType, IsIntegerType, IsIntegerType}), [=](TArguments a) {
            const auto field = [&](int index) { return static_cast<std::uint16_t>(a[index].ToInt()); };
            return Variant::Date(EncodeDate(field(yearIndex), field(1), field(dayIndex)));
          }};
}

TFunctions DateTimeFunctions() {
  return {
      DateField("Year", [](QDate date) { return date.year(); }),
      DateField("Month", [](QDate date) { return date.month(); }),
      DateField("Day", [](QDate date) { return date.day(); }),
      DateEncoder("DMY", 2, 0),
      DateEncoder("YMD", 0, 2),
      ClockFunction("Now", Now),
      ClockFunction("Today", Today),
      ClockFunction("Yesterday", Today, -1),
      ClockFunction("Tomorrow", Today, 1),
  };
}

}  // namespace

std::vector<std::shared_ptr<TExpressionLibrary>> BuiltInLibraries() {
  std::vector<std::shared_ptr<TExpressionLibrary>> libraries;
  for (const auto functions :
       {GeneralFunctions, MathFunctions, ConstantFunctions, StringFunctions, DateTimeFunctions}) {
    libraries.push_back(std::make_shared<TExpressionLibrary>(functions()));
  }
  return libraries;
}

}  // namespace salvent
