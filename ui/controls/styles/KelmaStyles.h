#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QFont>

#include "ui/controls/styles/KelmaColors.h"

namespace salvent {

enum class TKelmaStyleValue { ksvColor, ksvFont };
using enum TKelmaStyleValue;
using TKelmaStyleValues = FlagSet<TKelmaStyleValue>;

/// The look of a control: a background colour, a font and colour sets. What it doesn't own, it inherits in Update().
class TKelmaStyles {
public:
  TKelmaStyles();
  TKelmaStyles(const TKelmaStyles&) = delete;
  virtual ~TKelmaStyles() = default;

  /// An empty style set of the same class.
  virtual std::unique_ptr<TKelmaStyles> CreateLike() const { return std::make_unique<TKelmaStyles>(); }
  void Assign(const TKelmaStyles& source);

  /// Which of the colour and the font mean something for the controls of this class.
  virtual TKelmaStyleValues Published() const { return {}; }

  QRgb Color() const { return fColor; }
  /// Makes the colour the set's own; 0 gives it up.
  void SetColor(QRgb color);
  const QFont& Font() const { return fFont; }
  void SetFont(const QFont& font);
  TKelmaStyleValues Owns() const { return fOwns; }
  void SetOwns(TKelmaStyleValues owns);
  bool HasColor() const { return fOwns.Has(ksvColor); }
  bool HasFont() const { return fOwns.Has(ksvFont); }

  TKelmaColorsCollection& Items() { return fItems; }
  const TKelmaColorsCollection& Items() const { return fItems; }
  /// The colour sets that every style set of this class has, beside its items.
  const std::vector<TKelmaColors*>& Extent() const { return fExtent; }

  bool Customized() const;
  /// Drops the changes made to borrowed colour sets.
  virtual void Reset();
  /// Inherits from `other`, if there is one, and resolves the actual colours.
  void Update(const TKelmaStyles* other);

  /// Makes several changes with at most one OnChange.
  void Batch(const std::function<void()>& changes);
  /// Calls OnChange, now or at the end of the batch. Changes made by the handler don't call it again.
  void Changed();

  std::function<void()> OnChange;

protected:
  void AddToExtent(TKelmaColors& colors);

private:
  QRgb fColor = 0;
  QFont fFont;
  TKelmaStyleValues fOwns;
  TKelmaColorsCollection fItems;
  std::vector<TKelmaColors*> fExtent;
  int fChangeLocks = 0;
  bool fChangePending = false;
};

}  // namespace salvent
