#include "ui/controls/styles/KelmaStyles.h"

#include <algorithm>

#include <QScopeGuard>

namespace salvent {

TKelmaStyles::TKelmaStyles() {
  fItems.OnUpdate = [this](TKelmaColors*) { Changed(); };
}

void TKelmaStyles::AddToExtent(TKelmaColors& colors) {
  colors.OnChange = [this] { Changed(); };
  fExtent.push_back(&colors);
}

void TKelmaStyles::Assign(const TKelmaStyles& source) {
  Batch([&] {
    fColor = source.fColor;
    fFont = source.fFont;
    fOwns = source.fOwns;
    fItems.Assign(source.fItems);
    if (source.fExtent.size() != fExtent.size()) return;
    for (std::size_t i = 0; i < fExtent.size(); ++i) fExtent[i]->Assign(*source.fExtent[i]);
  });
}

void TKelmaStyles::SetColor(QRgb color) {
  if (color == fColor) return;
  fColor = color;
  fOwns.Set(ksvColor, color != 0);
  Changed();
}

void TKelmaStyles::SetFont(const QFont& font) {
  if (font == fFont) return;
  fFont = font;
  fOwns.Include(ksvFont);
  Changed();
}

void TKelmaStyles::SetOwns(TKelmaStyleValues owns) {
  if (owns == fOwns) return;
  fOwns = owns;
  Changed();
}

bool TKelmaStyles::Customized() const {
  return !fOwns.IsEmpty() || fItems.Customized() || std::ranges::any_of(fExtent, &TKelmaColors::Customized);
}

void TKelmaStyles::Reset() {
  if (fItems.Origin()) fItems.Borrow(*fItems.Origin());
}

void TKelmaStyles::Update(const TKelmaStyles* other) {
  if (other && !HasFont()) fFont = other->fFont;
  if (other && !HasColor()) fColor = other->fColor;
  for (TKelmaColors& colors : fItems) colors.Update(fColor, colors.Origin());
  const bool sameKind = other && other->fExtent.size() == fExtent.size();
  for (std::size_t i = 0; i < fExtent.size(); ++i) fExtent[i]->Update(fColor, sameKind ? other->fExtent[i] : nullptr);
}

void TKelmaStyles::Batch(const std::function<void()>& changes) {
  ++fChangeLocks;
  RunAndFinish(changes, [this] {
    if (--fChangeLocks == 0 && fChangePending) Changed();
  });
}

void TKelmaStyles::Changed() {
  fChangePending = true;
  if (fChangeLocks > 0) return;
  ++fChangeLocks;
  const auto unlock = qScopeGuard([this] {
    --fChangeLocks;
    fChangePending = false;
  });
  if (OnChange) OnChange();
}

}  // namespace salvent
