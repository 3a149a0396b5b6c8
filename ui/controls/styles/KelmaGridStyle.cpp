#include "ui/controls/styles/KelmaGridStyle.h"

#include "foundation/translation/Texts.h"
#include "ui/controls/grid/Grid.h"

namespace salvent {
namespace {

/// In the order of the extent.
const TKelmaColorsInfo& DefaultColors(std::size_t index) {
  static const TKelmaColorsInfo defaults[] = {
      {.name = "Title", .back = 0xFFD3D3D3, .fore = 0xFF000000, .available = kcvForeColor},
      {.name = "Fixed", .back = 0xFFD3D3D3, .fore = 0xFFA9A9A9, .available = kcvBackColor},
      {.name = "Focus", .back = 0xFF5DA9F2, .fore = 0xFF000000},
      {.name = "Current", .back = 0xFFAAD5FF, .fore = 0xFF000000},
  };
  return defaults[index];
}

/// The caption of a default colour set in the language of the moment.
QString DefaultCaption(std::size_t index) {
  static constexpr TText captions[] = {{"StyleScheme", "Title", "Column titles"},
                                       {"StyleScheme", "Fixed", "Banded rows"},
                                       {"StyleScheme", "Focus", "Focused cell"},
                                       {"StyleScheme", "Current", "Current and marked rows"}};
  return captions[index]();
}

std::unique_ptr<TKelmaStyles> MakeSchemeStyles() {
  auto styles = std::make_unique<TKelmaGridStyles>();
  for (TKelmaColors* colors : styles->Extent()) colors->SetSpecified(BothColors);
  styles->Fixed.SetSpecified(kcvBackColor);
  return styles;
}

}  // namespace

TKelmaGridStyles::TKelmaGridStyles(const TKelmaGridStyler* styler) : fStyler(styler) {
  for (TKelmaColors* colors : {&Title, &Fixed, &Focus, &Current}) AddToExtent(*colors);
  ResetExtent(nullptr);
}

void TKelmaGridStyles::Reset() {
  Batch([this] {
    TKelmaStyles::Reset();
    ResetExtent(fStyler && fStyler->Scheme() ? &fStyler->Scheme()->Styles() : nullptr);
  });
}

void TKelmaGridStyles::ResetExtent(const TKelmaStyles* scheme) {
  for (std::size_t i = 0; i < Extent().size(); ++i) {
    TKelmaColorsInfo info = DefaultColors(i);
    info.caption = DefaultCaption(i);
    const TKelmaColors defaults(info);
    Extent()[i]->Assign(scheme ? *scheme->Extent()[i] : defaults);
    Extent()[i]->SetSpecified({});
  }
}

TKelmaGridScheme::TKelmaGridScheme(QObject* owner)
    : TKelmaCustomScheme(owner, MakeSchemeStyles(), MakeSchemeStyles()) {}

TKelmaGridStyler::TKelmaGridStyler(QObject* owner)
    : TKelmaCustomStyler(owner, std::make_unique<TKelmaGridStyles>(this)) {}

TTavroGrid* TKelmaGridStyler::Target() const {
  return qobject_cast<TTavroGrid*>(TKelmaCustomStyler::Target());
}

void TKelmaGridStyler::ApplyStyles() {
  TTavroGrid* grid = Target();
  if (!grid) return;
  const TKelmaGridStyles& styles = Styles();
  grid->BatchLayout([&] {
    grid->setFont(styles.Font());
    if (styles.Color() != 0) grid->SetColor(styles.Color());
    TTavroGridHeader header = grid->Header();
    header.Color = styles.Title.ActualBack();
    header.TextColor = styles.Title.ActualFore();
    grid->SetHeader(header);
    grid->SetColors({.FixedCellBack = styles.Fixed.ActualBack(),
                     .FocusCellBack = styles.Focus.ActualBack(),
                     .FocusCellText = styles.Focus.ActualFore(),
                     .SelectionBack = styles.Current.ActualBack(),
                     .SelectionText = styles.Current.ActualFore()});
  });
}

}  // namespace salvent
