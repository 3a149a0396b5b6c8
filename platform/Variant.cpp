#include "platform/Variant.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Checked.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {
namespace {

QString TypeName(TVarType type) {
  switch (type) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varSmallint: return "Smallint";
    case varInteger: return "Integer";
    case varSingle: return "Single";
    case varDouble: return "Double";
    case varCurrency: return "Currency";
    case varDate: return "Date";
    case varOleStr: return "OleStr";
    case varBoolean: return "Boolean";
    case varUnknown: return "Unknown";
    case varShortInt: return "ShortInt";
    case varByte: return "Byte";
    case varWord: return "Word";
    case varLongWord: return "LongWord";
    case varInt64: return "Int64";
    case varUInt64: return "UInt64";
    case varString: return "String";
    case varUString: return "UnicodeString";
    case varFixed: return "Fixed";
    case varArray: return "Array";
  }
  return {};
}

[[noreturn]] void ThrowCastError(TVarType from, TVarType to) {
  if (from == varFixed || to == varFixed) throw EVariantTypeCastError("Invalid variant type conversion");
  throw EVariantTypeCastError(
      Format("Could not convert variant of type (%s) into type (%s)", TypeName(from), TypeName(to)));
}

[[noreturn]] void ThrowOverflow(TVarType from, TVarType to) {
  throw EVariantOverflowError(
      Format("Overflow while converting variant of type (%s) into type (%s)", TypeName(from), TypeName(to)));
}

std::int64_t RoundWithinRange(long double value, TVarType from, TVarType to) {
  if (!(std::abs(value) <= MAX_INT64)) ThrowOverflow(from, to);
  return Round(value);
}

/// A text as a number, in the user's notation or else the stored one.
double TextToNumber(const Variant& text, TVarType target) {
  const QString written = text.ToString();
  double number = 0;
  if (TryStrToFloat(written, number) || TryStrToFloat(written, number, TFormatSettings::Invariant())) return number;
  if (bool flag = false; TryStrToBool(written, flag)) return flag ? -1 : 0;
  ThrowCastError(text.Type(), target);
}

template <class Integer>
Integer Narrowed(const Variant& source, TVarType target) {
  if (source.IsNull()) ThrowCastError(varNull, target);
  const std::int64_t value = source.ToInt64();
  const bool keepsLowBits = source.Type() == varFixed || source.Type() == varBoolean;
  if (!keepsLowBits && !std::in_range<Integer>(value)) ThrowOverflow(source.Type(), target);
  return static_cast<Integer>(value);
}

std::uint64_t ToUInt64(const Variant& source) {
  if (source.Type() == varFixed) ThrowCastError(varFixed, varUInt64);
  bool isUnsigned = false;
  const std::uint64_t value = source.IsString() ? source.ToString().toULongLong(&isUnsigned) : 0;
  return isUnsigned ? value : Narrowed<std::uint64_t>(source, varUInt64);
}

}  // namespace

Variant Variant::Date(TDateTime value) {
  Variant result(value);
  result.fType = varDate;
  return result;
}

Variant Variant::OleStr(QString text) {
  Variant result(std::move(text));
  result.fType = varOleStr;
  return result;
}

Variant Variant::Array(TArray items) {
  Variant result;
  result.fType = varArray;
  result.fData = std::move(items);
  return result;
}

Variant Variant::Object(std::shared_ptr<IInterface> object) {
  Variant result;
  result.fType = varUnknown;
  result.fData = std::move(object);
  return result;
}

bool Variant::ToBool() const {
  if (const auto* integer = std::get_if<std::int64_t>(&fData); integer && !IsNull()) return *integer != 0;
  if (const auto* real = std::get_if<double>(&fData)) return *real != 0;
  if (const auto* decimal = std::get_if<TFixed>(&fData)) return !FixedIsZero(*decimal);
  if (IsString()) return TextToNumber(*this, varBoolean) != 0;
  ThrowCastError(fType, varBoolean);
}

int Variant::ToInt() const {
  return Narrowed<int>(*this, varInteger);
}

std::int64_t Variant::ToInt64() const {
  if (const auto* integer = std::get_if<std::int64_t>(&fData); integer && !IsNull()) {
    return fType == varBoolean ? -*integer : *integer;
  }
  if (const auto* real = std::get_if<double>(&fData)) return RoundWithinRange(*real, fType, varInt64);
  if (const auto* decimal = std::get_if<TFixed>(&fData)) return FixedRound(*decimal);
  if (!IsString()) ThrowCastError(fType, varInt64);
  if (std::int64_t integer = 0; TryStrToInt64(ToString(), integer)) return integer;
  return RoundWithinRange(TextToNumber(*this, varInt64), fType, varInt64);
}

double Variant::ToDouble() const {
  if (const auto* real = std::get_if<double>(&fData)) return *real;
  if (const auto* decimal = std::get_if<TFixed>(&fData)) return FixedToDouble(*decimal);
  if (fType == varUInt64) return static_cast<double>(static_cast<std::uint64_t>(ToInt64()));
  if (IsOrdinalType(fType) || IsEmpty()) return static_cast<double>(ToInt64());
  if (IsString()) return TextToNumber(*this, varDouble);
  ThrowCastError(fType, varDouble);
}

Currency Variant::ToCurrency() const {
  if (const auto* decimal = std::get_if<TFixed>(&fData)) return FixedToCurrency(*decimal);
  if (IsNull()) ThrowCastError(fType, varCurrency);
  const long double value = IsIntegerType(fType) ? static_cast<long double>(ToInt64()) : ToDouble();
  return {RoundWithinRange(value * Currency::UnitsPerOne, fType, varCurrency)};
}

TFixed Variant::ToFixed() const {
  if (const auto* decimal = std::get_if<TFixed>(&fData)) return *decimal;
  if (IsIntegerType(fType) || IsEmpty()) return ToInt64();
  if (IsDecimalType(fType) || fType == varUInt64) return salvent::ToFixed(ToDouble());
  if (!IsString()) ThrowCastError(fType, varFixed);

  // Stored decimals have a "." under every locale, even one that groups digits with it.
  const QString text = ToString();
  TFixed stored;
  if (!text.contains(u',') && TryStrToFixed(text, stored, TFormatSettings::Invariant())) return stored;
  return StrToFixed(text);
}

TDateTime Variant::ToDateTime() const {
  if (IsNull() || fType == varFixed) ThrowCastError(fType, varDate);
  if (!IsString()) return ToDouble();

  const QString text = ToString();
  if (const Variant stored = TextToVar(text); stored.Type() == varDate) return stored.ToDouble();
  if (TDateTime value = 0; TryStrToDateTime(text, value)) return value;
  return TextToNumber(*this, varDate);
}

QString Variant::ToString() const {
  if (const auto* text = std::get_if<QString>(&fData)) return *text;
  if (IsIntegerType(fType)) return QString::number(ToInt64());
  switch (fType) {
    case varEmpty: return {};
    case varString: return FromAnsi(std::get<QByteArray>(fData));
    case varFixed: return FixedToStr(ToFixed());
    case varCurrency: return FixedToStr(FixedCompact(ToFixed()));
    case varSingle:
    case varDouble: return FloatToStr(ToDouble());
    case varDate: return DateOf(ToDouble()) == 0 ? TimeToStr(ToDouble()) : DateTimeToStr(ToDouble());
    case varBoolean: return ToBool() ? "True" : "False";
    case varUInt64: return QString::number(static_cast<std::uint64_t>(ToInt64()));
    default: ThrowCastError(fType, varUString);
  }
}

QByteArray Variant::ToAnsi() const {
  return fType == varString ? std::get<QByteArray>(fData) : salvent::ToAnsi(ToString());
}

Variant Variant::AsType(TVarType type) const {
  if (type == fType) return *this;
  switch (type) {
    case varShortInt: return Narrowed<std::int8_t>(*this, type);
    case varSmallint: return Narrowed<std::int16_t>(*this, type);
    case varInteger: return ToInt();
    case varInt64: return ToInt64();
    case varByte: return Narrowed<std::uint8_t>(*this, type);
    case varWord: return Narrowed<std::uint16_t>(*this, type);
    case varLongWord: return Narrowed<std::uint32_t>(*this, type);
    case varUInt64: return ToUInt64(*this);
    case varSingle: return static_cast<float>(ToDouble());
    case varDouble: return ToDouble();
    case varCurrency: return ToCurrency();
    case varFixed: return ToFixed();
    case varDate: return Date(ToDateTime());
    case varBoolean: return ToBool();
    case varString: return ToAnsi();
    case varOleStr: return OleStr(ToString());
    case varUString: return ToString();
    default: ThrowCastError(fType, type);
  }
}

const Variant::TArray& Variant::Items() const {
  if (!IsArray()) ThrowCastError(fType, varArray);
  return std::get<TArray>(fData);
}

bool Variant::IsIdentical(const Variant& other) const {
  if (fType != other.fType) return false;
  if (IsArray()) return std::ranges::equal(Items(), other.Items(), &Variant::IsIdentical);
  if (fType == varFixed && ToFixed().Scale != other.ToFixed().Scale) return false;
  return fData == other.fData;
}

QString VarToStr(const Variant& value) {
  return value.IsNull() ? QString() : value.ToString();
}

}  // namespace salvent
