#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/model/KelmaObject.h"
#include "store/VynFwd.h"

namespace salvent {

struct TKelmaEnumConst {
  QString Id;           ///< The engine's value.
  QString Caption;      ///< The short text.
  QString Description;  ///< The long text.
  int Index = -1;
};

enum class TTEEnumKind { ekCheck, ekGroup, ekCombo };
using enum TTEEnumKind;

/// The captions of the constants, each a bit written as a hexadecimal number ("0x4000"), that the value has, in
/// their order, and then its other bits as a number.
QString BitNames(const std::vector<TKelmaEnumConst>& constants, std::uint64_t value);

/// The values that a field may have, with their texts.
class TKelmaEnumType final : public TKelmaObject {
public:
  const std::vector<TKelmaEnumConst>& Consts() const { return fConsts; }
  void Add(TKelmaEnumConst constant);
  /// Adds "value=long text", which null characters may extend with a short text and an index.
  void AddConst(const QString& text);
  /// By the exact value; an empty one stands for `Size` spaces. Null when there is none.
  const TKelmaEnumConst* Find(const QString& value) const;
  TKelmaEnumConst* Find(const QString& value) { return const_cast<TKelmaEnumConst*>(std::as_const(*this).Find(value)); }

  /// Whether the constants name the bits of a number, each written as a hexadecimal one ("0x4000"), rather than its
  /// values.
  bool NamesBits() const;
  /// The captions of the bits that the value has, in the order of the constants, and then any others as a number.
  QString BitNames(std::uint64_t value) const { return salvent::BitNames(fConsts, value); }

  /// "YesNo" for "TYesNo".
  QString SimpleName() const;
  /// The name of its store table: "ENUM_YESNO".
  QString VynName() const;

  int Size = 0;
  TTEEnumKind Kind = ekCheck;
  std::shared_ptr<IVynRender> Renderer;
  bool VirtualKey = true;
  bool Indexed = false;
  bool HasCaptions = false;  ///< Some constant's short text differs from its long one.
  int MaxCaptionLength = 0;
  int MaxDescriptionLength = 0;

private:
  std::vector<TKelmaEnumConst> fConsts;
};

using TKelmaEnumTypes = TKelmaList<TKelmaEnumType>;

}  // namespace salvent
