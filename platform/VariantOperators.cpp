#include <algorithm>
#include <functional>
#include <utility>

#include "platform/Checked.h"
#include "platform/Exceptions.h"
#include "platform/Variant.h"

namespace salvent {
namespace {

/// The kinds in which two values meet, from the narrowest to the widest.
enum class TKind { Integer, Int64, Real, Currency, Date, Fixed };

[[noreturn]] void ThrowInvalidOperation() {
  throw EVariantInvalidOpError("Invalid variant operation");
}

TKind KindOf(TVarType type) {
  switch (type) {
    case varLongWord:
    case varInt64: return TKind::Int64;
    case varCurrency: return TKind::Currency;
    case varDate: return TKind::Date;
    case varFixed: return TKind::Fixed;
    case varArray:
    case varUnknown: ThrowInvalidOperation();
    default: return IsOrdinalType(type) || type == varEmpty ? TKind::Integer : TKind::Real;
  }
}

TKind CommonKind(const Variant& a, const Variant& b) {
  return std::max(KindOf(a.Type()), KindOf(b.Type()));
}

/// A result of 32-bit operands widens when it has to.
Variant IntegerResult(std::int64_t value, TKind kind) {
  return kind == TKind::Integer && std::in_range<int>(value) ? Variant(static_cast<int>(value)) : Variant(value);
}

/// A sum or a difference.
template <class Operation>
Variant Combine(const Variant& a, const Variant& b, Operation operation) {
  if (a.IsNull() || b.IsNull()) return Null;
  switch (const TKind kind = CommonKind(a, b)) {
    case TKind::Fixed: return operation(a.ToFixed(), b.ToFixed());
    case TKind::Date: return Variant::Date(operation(a.ToDateTime(), b.ToDateTime()));
    case TKind::Currency: return FixedToCurrency(operation(TFixed(a.ToCurrency()), TFixed(b.ToCurrency())));
    case TKind::Real: return operation(a.ToDouble(), b.ToDouble());
    default: return IntegerResult(operation(TFixed(a.ToInt64()), TFixed(b.ToInt64())).Value, kind);
  }
}

Currency CurrencyProduct(const Variant& a, const Variant& b) {
  return {FixedMultiply(a.ToFixed(), b.ToFixed(), Currency::Scale, rmHalfEven, true).Value};
}

/// Empty, then Null, then every value.
int Rank(const Variant& value) {
  if (VarAssigned(value)) return 2;
  return value.IsNull() ? 1 : 0;
}

int CompareUnsigned(const Variant& a, const Variant& b) {
  const auto widened = [](const Variant& value) -> long double {
    if (value.Type() == varUInt64) return static_cast<std::uint64_t>(value.ToInt64());
    return IsOrdinalType(value.Type()) ? static_cast<long double>(value.ToInt64()) : value.ToDouble();
  };
  return CompareValue(widened(a), widened(b));
}

}  // namespace

int VarCompareValue(const Variant& a, const Variant& b) {
  if (!VarAssigned(a) || !VarAssigned(b)) return CompareValue(Rank(a), Rank(b));
  if (a.IsString() && b.IsString()) return Sign(a.ToString().compare(b.ToString()));
  if (a.Type() == varBoolean && b.Type() == varBoolean) return CompareValue(a.ToBool(), b.ToBool());
  if (a.Type() == varUInt64 || b.Type() == varUInt64) return CompareUnsigned(a, b);
  switch (CommonKind(a, b)) {
    case TKind::Fixed: return FixedCompareValue(a.ToFixed(), b.ToFixed());
    case TKind::Date: return CompareValue(a.ToDateTime(), b.ToDateTime());
    case TKind::Currency: return CompareValue(a.ToCurrency(), b.ToCurrency());
    case TKind::Real: return CompareValue(a.ToDouble(), b.ToDouble());
    default: return CompareValue(a.ToInt64(), b.ToInt64());
  }
}

bool VarEqual(const Variant& a, const Variant& b) {
  if (!VarAssigned(a) || !VarAssigned(b)) return a.Type() == b.Type();
  if (a.IsArray() || a.Type() == varUnknown) return a.IsIdentical(b);
  try {
    return a == b.AsType(a.Type());
  } catch (const Exception&) {
    return false;
  }
}

int Variant::Compare(const Variant& a, const Variant& b) {
  return VarCompareValue(a, b);
}

Variant Variant::Add(const Variant& a, const Variant& b) {
  const auto isText = [](const Variant& value) { return value.IsString() || value.IsEmpty(); };
  if (isText(a) && isText(b) && (a.IsString() || b.IsString())) return a.ToString() + b.ToString();
  return Combine(a, b, std::plus());
}

Variant Variant::Subtract(const Variant& a, const Variant& b) {
  return Combine(a, b, std::minus());
}

Variant Variant::Multiply(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Null;
  switch (const TKind kind = CommonKind(a, b)) {
    case TKind::Fixed: return a.ToFixed() * b.ToFixed();
    case TKind::Currency: return CurrencyProduct(a, b);
    case TKind::Date:
    case TKind::Real: return a.ToDouble() * b.ToDouble();
    default: return IntegerResult(CheckedMul(a.ToInt64(), b.ToInt64()), kind);
  }
}

Variant Variant::Divide(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Null;
  if (CommonKind(a, b) == TKind::Fixed) ThrowInvalidOperation();
  return CheckedDivide(a.ToDouble(), b.ToDouble());
}

Variant Variant::Remainder(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Null;
  const TKind kind = CommonKind(a, b);
  if (kind == TKind::Fixed) ThrowInvalidOperation();
  return IntegerResult(CheckedMod(a.ToInt64(), b.ToInt64()), kind == TKind::Int64 ? kind : TKind::Integer);
}

Variant VarIntDivide(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Null;
  const TKind kind = CommonKind(a, b);
  if (kind == TKind::Fixed) return TFixed(FixedDiv(a.ToFixed(), b.ToFixed()));
  return IntegerResult(CheckedDiv(a.ToInt64(), b.ToInt64()), kind == TKind::Int64 ? kind : TKind::Integer);
}

Variant Variant::operator-() const {
  return fType == varFixed ? Variant(-ToFixed()) : Subtract(0, *this);
}

}  // namespace salvent
