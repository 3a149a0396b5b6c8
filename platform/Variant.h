#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QString>

#include "platform/DateTime.h"
#include "platform/Fixed.h"

namespace salvent {

enum class TVarType : std::uint16_t {
  varEmpty = 0,
  varNull = 1,
  varSmallint = 2,
  varInteger = 3,
  varSingle = 4,
  varDouble = 5,
  varCurrency = 6,
  varDate = 7,
  varOleStr = 8,
  varBoolean = 11,
  varUnknown = 13,  ///< A shared object
  varShortInt = 16,
  varByte = 17,
  varWord = 18,
  varLongWord = 19,
  varInt64 = 20,
  varUInt64 = 21,
  varString = 256,  ///< 8-bit text in code page 1251
  varUString = 258,
  varFixed = 271,
  varArray = 0x2000,
};
using enum TVarType;

constexpr bool IsStringType(TVarType type) {
  return type == varUString || type == varString || type == varOleStr;
}
/// Every integer type whose values fit a signed 64-bit integer, so not varUInt64.
constexpr bool IsIntegerType(TVarType type) {
  return type == varInteger || type == varSmallint || (type >= varShortInt && type <= varInt64);
}
constexpr bool IsOrdinalType(TVarType type) {
  return IsIntegerType(type) || type == varBoolean;
}
constexpr bool IsDecimalType(TVarType type) {
  return type == varFixed || (type >= varSingle && type <= varCurrency);
}
constexpr bool IsNumericType(TVarType type) {
  return IsIntegerType(type) || IsDecimalType(type);
}

/// The base of objects that a Variant can hold.
class IInterface {
public:
  virtual ~IInterface() = default;
};

struct TNull {};
/// The value that says "no value", as opposed to Empty, which was never assigned.
inline constexpr TNull Null;

/// A tagged value of the store, of expressions and of criteria. The C++ type that it is made from gives its type code;
/// a TDateTime is a double, so dates are made with `Variant::Date`.
class Variant {
public:
  using TArray = std::vector<Variant>;

  Variant() = default;
  Variant(TNull) : fType(varNull) {}
  template <std::integral Integer>
  Variant(Integer value) : fType(TypeOf<Integer>()), fData(static_cast<std::int64_t>(value)) {}
  Variant(float value) : fType(varSingle), fData(static_cast<double>(value)) {}
  Variant(double value) : fType(varDouble), fData(value) {}
  Variant(Currency value) : fType(varCurrency), fData(TFixed(value)) {}
  Variant(TFixed value) : fType(varFixed), fData(value) {}
  Variant(QString text) : fType(varUString), fData(std::move(text)) {}
  Variant(const char* utf8) : Variant(QString(utf8)) {}
  Variant(QChar character) : Variant(QString(character)) {}
  Variant(QByteArray text1251) : fType(varString), fData(std::move(text1251)) {}
  /// A character would otherwise be taken for a number: pass a string or a QChar.
  Variant(char) = delete;
  Variant(char16_t) = delete;

  static Variant Date(TDateTime value);
  static Variant OleStr(QString text);
  static Variant Array(TArray items);
  static Variant Object(std::shared_ptr<IInterface> object);

  TVarType Type() const { return fType; }
  bool IsEmpty() const { return fType == varEmpty; }
  bool IsNull() const { return fType == varNull; }
  bool IsString() const { return IsStringType(fType); }
  bool IsNumeric() const { return IsNumericType(fType); }
  bool IsArray() const { return fType == varArray; }

  // Empty converts to zero or the empty text. Null, and a value that doesn't convert, throw EVariantTypeCastError.
  bool ToBool() const;
  int ToInt() const;             ///< Beyond 32 bits throws EVariantOverflowError; a decimal keeps its low bits.
  std::int64_t ToInt64() const;  ///< Rounds a half to even.
  double ToDouble() const;
  Currency ToCurrency() const;
  TFixed ToFixed() const;
  TDateTime ToDateTime() const;
  QString ToString() const;  ///< For a Null that should read as empty text, use VarToStr.
  QByteArray ToAnsi() const;
  Variant AsType(TVarType type) const;
  /// The elements of an array; throws for any other type.
  const TArray& Items() const;
  /// The object held, or nothing when there is none or it isn't a T.
  template <class T = IInterface>
  std::shared_ptr<T> ToObject() const {
    const auto* object = std::get_if<std::shared_ptr<IInterface>>(&fData);
    return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
  }

  /// Whether type and representation are the same: 1.50 is not identical to 1.5, nor 1 to "1".
  bool IsIdentical(const Variant& other) const;

  // Comparison is by value across types, see VarCompareValue.
  friend bool operator==(const Variant& a, const Variant& b) { return Compare(a, b) == 0; }
  friend std::weak_ordering operator<=>(const Variant& a, const Variant& b) { return Compare(a, b) <=> 0; }

  // Arithmetic gives the wider kind of its operands, or Null when one is Null. Division is in floating point;
  // it and the remainder throw EVariantInvalidOpError for a decimal, which needs FixedDivide and a rounding mode.
  friend Variant operator+(const Variant& a, const Variant& b) { return Add(a, b); }
  friend Variant operator-(const Variant& a, const Variant& b) { return Subtract(a, b); }
  friend Variant operator*(const Variant& a, const Variant& b) { return Multiply(a, b); }
  friend Variant operator/(const Variant& a, const Variant& b) { return Divide(a, b); }
  friend Variant operator%(const Variant& a, const Variant& b) { return Remainder(a, b); }
  Variant operator-() const;

  friend int VarCompareValue(const Variant& a, const Variant& b);

private:
  template <std::integral Integer>
  static constexpr TVarType TypeOf() {
    constexpr bool sign = std::is_signed_v<Integer>;
    if (std::same_as<Integer, bool>) return varBoolean;
    if (sizeof(Integer) == 1) return sign ? varShortInt : varByte;
    if (sizeof(Integer) == 2) return sign ? varSmallint : varWord;
    if (sizeof(Integer) == 4) return sign ? varInteger : varLongWord;
    return sign ? varInt64 : varUInt64;
  }

  static int Compare(const Variant& a, const Variant& b);
  static Variant Add(const Variant& a, const Variant& b);
  static Variant Subtract(const Variant& a, const Variant& b);
  static Variant Multiply(const Variant& a, const Variant& b);
  static Variant Divide(const Variant& a, const Variant& b);
  static Variant Remainder(const Variant& a, const Variant& b);

  TVarType fType = varEmpty;
  std::variant<std::int64_t, double, TFixed, QString, QByteArray, TArray, std::shared_ptr<IInterface>> fData;
};

/// -1, 0 or 1. Empty is below Null, and Null below every value. Two texts compare by UTF-16 code unit; a text against
/// a number, date or Boolean is converted first, which may throw.
int VarCompareValue(const Variant& a, const Variant& b);
/// The integer quotient, truncated.
Variant VarIntDivide(const Variant& a, const Variant& b);

/// Neither Empty nor Null.
inline bool VarAssigned(const Variant& value) {
  return !value.IsEmpty() && !value.IsNull();
}
/// Equal after converting `b` to the type of `a`; false when that fails.
bool VarEqual(const Variant& a, const Variant& b);

/// The text shown to the user; empty for Null.
QString VarToStr(const Variant& value);
inline TFixed VarToFixed(const Variant& value) {
  return value.ToFixed();
}
inline bool VarIsFixed(const Variant& value) {
  return value.Type() == varFixed;
}

/// The stored text of a value, the same under every locale.
QString VarToText(const Variant& value);
/// Reads stored text as the narrowest type that writes back the same text. Never throws.
Variant TextToVar(const QString& text);

}  // namespace salvent
