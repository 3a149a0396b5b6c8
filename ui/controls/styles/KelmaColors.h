#pragma once

#include <array>
#include <functional>

#include <QRgb>
#include <QString>

#include "foundation/collections/ExtendedCollection.h"
#include "platform/FlagSet.h"

namespace salvent {

struct TCellCanvas;

enum class TKelmaColorValue { kcvBackColor, kcvForeColor };
using enum TKelmaColorValue;
using TKelmaColorValues = FlagSet<TKelmaColorValue>;
inline constexpr TKelmaColorValues BothColors{kcvBackColor, kcvForeColor};

/// The declaration of a colour set. A colour that isn't 0 is specified.
struct TKelmaColorsInfo {
  QString name = {};
  QString caption = {};
  QRgb back = 0;
  QRgb fore = 0;
  TKelmaColorValues available = BothColors;
};

/// A named pair of a background and a text colour that the user may change. The colour 0 means none.
class TKelmaColors {
public:
  explicit TKelmaColors(const TKelmaColorsInfo& info = {});
  TKelmaColors(const TKelmaColors&) = delete;

  /// Copies everything but the change handler.
  void Assign(const TKelmaColors& source);

  const QString& Name() const { return fState.Name; }
  /// The name, unless a caption is set.
  const QString& Caption() const { return fState.Caption.isEmpty() ? Name() : fState.Caption; }
  void SetCaption(const QString& caption);
  /// The colours that the user may set.
  TKelmaColorValues Available() const { return fState.Available; }
  /// The own colours that are in force.
  TKelmaColorValues Specified() const { return fState.Specified; }
  void SetSpecified(TKelmaColorValues values);
  bool HasBackColor() const { return Specified().Has(kcvBackColor); }
  bool HasForeColor() const { return Specified().Has(kcvForeColor); }
  QRgb BackColor() const { return fState.Own[0]; }
  void SetBackColor(QRgb color) { SetOwn(kcvBackColor, color); }
  QRgb ForeColor() const { return fState.Own[1]; }
  void SetForeColor(QRgb color) { SetOwn(kcvForeColor, color); }

  /// The colours in effect, as Update() has resolved them.
  QRgb GetColor(TKelmaColorValue value) const { return fState.Actual[Slot(value)]; }
  QRgb ActualBack() const { return GetColor(kcvBackColor); }
  QRgb ActualFore() const { return GetColor(kcvForeColor); }
  /// Each is the own colour, else the source's. The background's last resort is `styleColor`.
  void Update(QRgb styleColor, const TKelmaColors* source);

  /// The set that this one was borrowed from, which must outlive it; or null.
  const TKelmaColors* Origin() const { return fState.Origin; }
  /// The user's colour: 0 when it isn't specified, or is the origin's.
  QRgb GetValue(TKelmaColorValue value) const;
  /// 0 makes the value unspecified. A value that isn't available is ignored.
  void SetValue(TKelmaColorValue value, QRgb color);
  bool Customized() const;

  std::function<void()> OnChange;

private:
  friend class TKelmaColorsCollection;

  struct TState {
    bool operator==(const TState&) const = default;

    QString Name, Caption;
    TKelmaColorValues Available, Specified;
    std::array<QRgb, 2> Own{}, Actual{};
    const TKelmaColors* Origin = nullptr;
  };

  static int Slot(TKelmaColorValue value) { return static_cast<int>(value); }
  void SetOwn(TKelmaColorValue value, QRgb color);
  void Change(const std::function<void()>& change);

  TState fState;
};

/// The colour sets of one table or dialog.
class TKelmaColorsCollection : public TExtendedCollection<TKelmaColors> {
public:
  TKelmaColors& Add(const TKelmaColorsInfo& info = {});
  /// By the exact name; null when there is none.
  TKelmaColors* Find(const QString& name);
  const TKelmaColors* Find(const QString& name) const;
  bool Customized() const;

  /// Makes the sets equal to the source's. Those that stay keep their addresses.
  void Assign(const TKelmaColorsCollection& source);
  /// Replaces the sets by copies of the origin's, which must outlive them.
  void Borrow(const TKelmaColorsCollection& origin);
  const TKelmaColorsCollection* Origin() const { return fOrigin; }

private:
  const TKelmaColorsCollection* fOrigin = nullptr;
};

/// Gives the canvas those of the set's own colours that are specified. Null changes nothing.
void ApplyColors(TCellCanvas& canvas, const TKelmaColors* colors);

}  // namespace salvent
