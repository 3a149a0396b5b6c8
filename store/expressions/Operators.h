#pragma once

#include "platform/Variant.h"

namespace salvent {

enum class TOperatorType {
  zopLess,
  zopLessOrEqual,
  zopGreater,
  zopGreaterOrEqual,
  zopEqual,
  zopUnequal,
  zopLogicalOr,
  zopLogicalAnd,
  zopAdd,
  zopSub,
  zopMul,
  zopDiv,
  zopMod,
  zopPower,
  zopBitwiseOr,
  zopBitwiseAnd,
  zopBitwiseXor,
  zopShl,
  zopShr,
  zopAssign,
};

/// The precedence classes, loosest first. Stored expressions rely on this unusual order: comparisons bind more loosely
/// than AND and OR, and the bitwise operators more tightly than a power.
enum class TOperatorKind { zokAssign, zokCompare, zokLogical, zokAdd, zokMultiply, zokPower, zokBitwise, zokShift };

TOperatorKind KindOf(TOperatorType type);

/// Empty when an operand has a type that no operator takes. A single Null counts as zero, the empty text or false,
/// whichever suits the other operand.
Variant ApplyOperator(TOperatorType type, const Variant& left, const Variant& right);

}  // namespace salvent
