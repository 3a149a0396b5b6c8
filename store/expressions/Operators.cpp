#include "store/expressions/Operators.h"

#include <cmath>
#include <cstdint>

#include "platform/Checked.h"
#include "store/expressions/Expression.h"

namespace salvent {
namespace {

using enum TOperatorType;
using enum TOperatorKind;

bool IsAccepted(TVarType type) {
  return IsNumericType(type) || IsStringType(type) || type == varNull || type == varDate || type == varBoolean;
}

/// The operators' own notion of an integer, which leaves out bytes.
bool IsOperatorInteger(TVarType type) {
  return IsIntegerType(type) && type != varByte;
}

bool CountsDays(TVarType type) {
  return IsOperatorInteger(type) || type == varSingle || type == varDouble || type == varDate;
}

Variant NeutralValueFor(TVarType type) {
  if (IsStringType(type)) return QString();
  if (type == varBoolean) return false;
  return type == varNull || type == varByte ? Variant(Null) : Variant(std::uint8_t{0});
}

[[noreturn]] void ThrowIllegalDateOperation() {
  throw EExpressionError("Illegal arguments for date/time operation");
}

bool Compare(TOperatorType type, const Variant& left, const Variant& right) {
  const int order = VarCompareValue(left, right);
  switch (type) {
    case zopLess: return order < 0;
    case zopLessOrEqual: return order <= 0;
    case zopGreater: return order > 0;
    case zopGreaterOrEqual: return order >= 0;
    case zopEqual: return order == 0;
    default: return order != 0;
  }
}

bool Logical(TOperatorType type, const Variant& left, const Variant& right) {
  if (left.Type() != varBoolean || right.Type() != varBoolean) {
    throw EExpressionError("Illegal arguments for boolean operation");
  }
  return type == zopLogicalOr ? left.ToBool() || right.ToBool() : left.ToBool() && right.ToBool();
}

int Bitwise(TOperatorType type, const Variant& left, const Variant& right) {
  if (!IsOperatorInteger(left.Type()) || !IsOperatorInteger(right.Type())) {
    throw EExpressionError("Illegal arguments for bitwize operation");
  }
  const auto a = static_cast<std::uint32_t>(left.ToInt64());
  const auto b = static_cast<std::uint32_t>(right.ToInt64());
  switch (type) {
    case zopBitwiseOr: return static_cast<int>(a | b);
    case zopBitwiseAnd: return static_cast<int>(a & b);
    case zopBitwiseXor: return static_cast<int>(a ^ b);
    case zopShl: return static_cast<int>(a << b % 32);
    default: return static_cast<int>(a >> b % 32);
  }
}

Variant DateArithmetic(TOperatorType type, const Variant& left, const Variant& right) {
  if (KindOf(type) != zokAdd || !CountsDays(left.Type()) || !CountsDays(right.Type())) ThrowIllegalDateOperation();
  return type == zopAdd ? left + right : left - right;
}

Variant Power(const Variant& left, const Variant& right) {
  if (left.IsNull() || right.IsNull()) return Null;
  const double power = std::pow(left.ToDouble(), right.ToDouble());
  if (!std::isfinite(power)) throw EInvalidOp("Invalid floating point operation");
  return power;
}

/// In floating point for every type, decimals included.
Variant Quotient(const Variant& left, const Variant& right) {
  if (left.IsNull() || right.IsNull()) return Null;
  return CheckedDivide(left.ToDouble(), right.ToDouble());
}

/// The operators that take a neutral value for a Null.
Variant Calculate(TOperatorType type, const Variant& left, const Variant& right) {
  switch (type) {
    case zopAdd: return left + right;
    case zopSub: return left - right;
    case zopMul: return left * right;
    case zopDiv: return Quotient(left, right);
    case zopMod: return left % right;
    case zopPower: return Power(left, right);
    case zopAssign: return right;
    default: return Compare(type, left, right);
  }
}

}  // namespace

TOperatorKind KindOf(TOperatorType type) {
  if (type <= zopUnequal) return zokCompare;
  if (type <= zopLogicalAnd) return zokLogical;
  if (type <= zopSub) return zokAdd;
  if (type <= zopMod) return zokMultiply;
  if (type == zopPower) return zokPower;
  if (type <= zopBitwiseXor) return zokBitwise;
  return type <= zopShr ? zokShift : zokAssign;
}

Variant ApplyOperator(TOperatorType type, const Variant& left, const Variant& right) {
  if (!IsAccepted(left.Type()) || !IsAccepted(right.Type())) return {};

  const TOperatorKind kind = KindOf(type);
  if (kind == zokLogical) return Logical(type, left, right);
  if (kind == zokBitwise || kind == zokShift) return Bitwise(type, left, right);
  if (kind >= zokAdd && (left.Type() == varDate || right.Type() == varDate)) return DateArithmetic(type, left, right);

  if (left.IsNull()) return Calculate(type, NeutralValueFor(right.Type()), right);
  if (right.IsNull()) return Calculate(type, left, NeutralValueFor(left.Type()));
  return Calculate(type, left, right);
}

}  // namespace salvent
