#include "ui/controls/styles/KelmaColors.h"

#include <algorithm>
#include <utility>

#include "ui/controls/render/VynRender.h"

namespace salvent {

TKelmaColors::TKelmaColors(const TKelmaColorsInfo& info)
    : fState{info.name, info.caption, info.available, {}, {info.back, info.fore}, {info.back, info.fore}} {
  fState.Specified.Set(kcvBackColor, info.back != 0);
  fState.Specified.Set(kcvForeColor, info.fore != 0);
}

void TKelmaColors::Change(const std::function<void()>& change) {
  const TState before = fState;
  change();
  if (fState != before && OnChange) OnChange();
}

void TKelmaColors::Assign(const TKelmaColors& source) {
  Change([&] { fState = source.fState; });
}

void TKelmaColors::SetCaption(const QString& caption) {
  Change([&] { fState.Caption = caption == Name() ? QString() : caption; });
}

void TKelmaColors::SetSpecified(TKelmaColorValues values) {
  Change([&] { fState.Specified = values; });
}

void TKelmaColors::SetOwn(TKelmaColorValue value, QRgb color) {
  if (color != fState.Own[Slot(value)]) Change([&] { fState.Own[Slot(value)] = fState.Actual[Slot(value)] = color; });
}

void TKelmaColors::Update(QRgb styleColor, const TKelmaColors* source) {
  if (source) SetCaption(source->Caption());
  for (const TKelmaColorValue value : BothColors) {
    QRgb& actual = fState.Actual[Slot(value)];
    if (Specified().Has(value)) {
      actual = fState.Own[Slot(value)];
    } else if (source && source->Specified().Has(value)) {
      actual = source->fState.Own[Slot(value)];
    } else if (value == kcvBackColor) {
      actual = styleColor;
    }
  }
}

QRgb TKelmaColors::GetValue(TKelmaColorValue value) const {
  if (!Specified().Has(value)) return 0;
  const QRgb color = fState.Own[Slot(value)];
  return Origin() && Origin()->Specified().Has(value) && Origin()->fState.Own[Slot(value)] == color ? 0 : color;
}

void TKelmaColors::SetValue(TKelmaColorValue value, QRgb color) {
  if (!Available().Has(value)) return;
  Change([&] {
    fState.Specified.Set(value, color != 0);
    if (color != 0) fState.Own[Slot(value)] = fState.Actual[Slot(value)] = color;
  });
}

bool TKelmaColors::Customized() const {
  return Origin() ? GetValue(kcvBackColor) != 0 || GetValue(kcvForeColor) != 0 : Available().HasAny(Specified());
}

TKelmaColors& TKelmaColorsCollection::Add(const TKelmaColorsInfo& info) {
  auto colors = std::make_unique<TKelmaColors>(info);
  colors->OnChange = [this, item = colors.get()] { Changed(item); };
  return Append(std::move(colors));
}

TKelmaColors* TKelmaColorsCollection::Find(const QString& name) {
  return const_cast<TKelmaColors*>(std::as_const(*this).Find(name));
}

const TKelmaColors* TKelmaColorsCollection::Find(const QString& name) const {
  const auto found = std::ranges::find(*this, name, &TKelmaColors::Name);
  return found == end() ? nullptr : &*found;
}

bool TKelmaColorsCollection::Customized() const {
  return std::ranges::any_of(*this, &TKelmaColors::Customized);
}

void TKelmaColorsCollection::Assign(const TKelmaColorsCollection& source) {
  Batch([&] {
    fOrigin = source.fOrigin;
    for (const TKelmaColors& colors : source) {
      TKelmaColors* own = Find(colors.Name());
      (own ? *own : Add()).Assign(colors);
    }
    for (int i = Count() - 1; i >= 0; --i) {
      if (!source.Find((*this)[i].Name())) Delete(i);
    }
  });
}

void TKelmaColorsCollection::Borrow(const TKelmaColorsCollection& origin) {
  Batch([&] {
    Assign(origin);
    fOrigin = &origin;
    for (TKelmaColors& colors : *this) colors.fState.Origin = origin.Find(colors.Name());
  });
}

void ApplyColors(TCellCanvas& canvas, const TKelmaColors* colors) {
  if (colors && colors->HasBackColor()) canvas.Fill = colors->BackColor();
  if (colors && colors->HasForeColor()) canvas.Stroke = colors->ForeColor();
}

}  // namespace salvent
