#include "ui/controls/styles/StyleSchemeFrame.h"

#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "platform/Format.h"
#include "ui/controls/basic/FontDialog.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr int ColorsRole = Qt::UserRole;

constexpr TText FontCaption{"StyleScheme", "FontCaption", "Font"};

void ShowColor(QWidget* sample, QPalette::ColorRole role, QRgb color) {
  QPalette palette = sample->palette();
  palette.setColor(role, QColor::fromRgba(color));
  sample->setPalette(palette);
}

}  // namespace

TfrStyleScheme::TfrStyleScheme(QWidget* owner) : TfrBase(owner) {
  Items->setBuddy(lbItems);
  lbItems->setMinimumWidth(fontMetrics().averageCharWidth() * 26);
  txFont->setFrameShape(QFrame::StyledPanel);
  txFont->setMinimumWidth(fontMetrics().averageCharWidth() * 18);
  btFont->setAutoDefault(false);
  btFont->setToolTip("Choose the font");
  btFont->setMaximumWidth(btFont->fontMetrics().horizontalAdvance("...") * 3);
  SampleText->setAlignment(Qt::AlignCenter);
  SampleText->setAutoFillBackground(true);
  SampleText->setFrameShape(QFrame::StyledPanel);
  SampleText->setMinimumHeight(fontMetrics().height() * 3);

  // A check box stands for its row's label where the value may be owned or taken from the scheme.
  SetLayout(Row{Column{Items, Grow(MinSize(lbItems, 26, 8))},
                Grow(Column{Space(fontMetrics().height() + ControlSpacing),
                            Grid{{Row{ItemColor, cbColor}, Grow(clColor)},
                                 {Row{ItemFont, cbFont}, Row{Grow(txFont), btFont}},
                                 {BackColor, Grow(clBackColor)},
                                 {ForeColor, Grow(clForeColor)}},
                            Space(), SampleText, Stretch()})});

  On(lbItems, &QListWidget::currentRowChanged, [this](int row) { MoveTargetTo(row); });
  On(clColor, &TfrmColorBox::OnChange, [this] { Edit([this] { fTargetStyles->SetColor(clColor->Selected()); }); });
  On(clBackColor, &TfrmColorBox::OnChange,
     [this] { Edit([this] { fTargetColors->SetBackColor(clBackColor->Selected()); }); });
  On(clForeColor, &TfrmColorBox::OnChange,
     [this] { Edit([this] { fTargetColors->SetForeColor(clForeColor->Selected()); }); });
  WhenClicked(cbColor, [this] {
    Edit([this] {
      TKelmaStyleValues owns = fTargetStyles->Owns();
      owns.Set(ksvColor, cbColor->isChecked());
      fTargetStyles->SetOwns(owns);
    });
  });
  WhenClicked(cbFont, [this] {
    Edit([this] {
      TKelmaStyleValues owns = fTargetStyles->Owns();
      owns.Set(ksvFont, cbFont->isChecked());
      fTargetStyles->SetOwns(owns);
    });
  });
  for (auto [box, value] : {std::pair{BackColor, kcvBackColor}, {ForeColor, kcvForeColor}}) {
    WhenClicked(box, [this, box, value] {
      Edit([&] {
        TKelmaColors& colors = *fTargetColors;
        // A colour that the set never had starts from the one it shows.
        if (box->isChecked() && colors.GetValue(value) == 0) colors.SetValue(value, colors.GetColor(value));
        TKelmaColorValues specified = colors.Specified();
        specified.Set(value, box->isChecked());
        colors.SetSpecified(specified);
      });
    });
  }
  WhenClicked(btFont, &TfrStyleScheme::ChooseFont);
}

TfrStyleScheme::~TfrStyleScheme() = default;

void TfrStyleScheme::Loaded() {
  TfrBase::Loaded();
  cbColor->setText(ItemColor->text());
  cbFont->setText(ItemFont->text());
}

TfrStyleScheme::TSchemeChanges& TfrStyleScheme::Keep(TKelmaCustomScheme& scheme, TKelmaStyles& origin) {
  auto keeper = std::make_unique<TSchemeChanges>(&scheme, &origin, origin.CreateLike());
  keeper->Styles->Assign(origin);
  TKelmaStyles& copy = *keeper->Styles;
  // The copy takes from the scheme whatever it doesn't own, as its origin does.
  copy.OnChange = [&copy, &origin, scheme = &scheme] {
    copy.Update(&origin == &scheme->Styles() ? nullptr : &scheme->Styles());
  };
  copy.Changed();
  fKeepers.push_back(std::move(keeper));
  return *fKeepers.back();
}

void TfrStyleScheme::Init(TKelmaCustomScheme& scheme, TKelmaStyles& styles, bool reset) {
  const auto found = std::ranges::find(fKeepers, &scheme, &TSchemeChanges::Scheme);
  if (found == fKeepers.end()) {
    fCurrent = &Keep(scheme, styles);
  } else {
    fCurrent = found->get();
    if (reset) {
      fCurrent->Styles->Assign(*fCurrent->Origin);
      fCurrent->Changes = 0;
    }
  }
  FillListbox();
  AdjustItemHeight(lbItems, 3);
}

TKelmaStyles* TfrStyleScheme::GetStyles() const {
  return fCurrent ? fCurrent->Styles.get() : nullptr;
}

void TfrStyleScheme::Save() {
  for (const auto& keeper : fKeepers) {
    if (keeper->Changes > 0) keeper->Origin->Assign(*keeper->Styles);
  }
  fModified = fModified || fChanges > 0;
  fChanges = 0;
}

/// The style set itself when its colour or font means something, then its colour sets.
void TfrStyleScheme::FillListbox() {
  const QSignalBlocker quiet(lbItems);
  lbItems->clear();
  fTargetStyles = nullptr;
  fTargetColors = nullptr;
  if (!fCurrent) return;
  TKelmaStyles& styles = *fCurrent->Styles;
  const auto add = [this](const QString& caption, const TKelmaColors* colors) {
    auto* item = new QListWidgetItem(caption, lbItems);
    item->setData(ColorsRole, QVariant::fromValue(reinterpret_cast<quintptr>(colors)));
  };
  if (!styles.Published().IsEmpty()) {
    const TKelmaCustomScheme& scheme = *fCurrent->Scheme;
    add(Translator().Translate("BaseMain", scheme.objectName() + ".Description", scheme.Caption()), nullptr);
  }
  for (const TKelmaColors* colors : styles.Extent()) add(colors->Caption(), colors);
  for (const TKelmaColors& colors : styles.Items()) add(colors.Caption(), &colors);
  lbItems->setCurrentRow(0);
  MoveTargetTo(lbItems->currentRow());
}

void TfrStyleScheme::MoveTargetTo(int row) {
  const QListWidgetItem* item = lbItems->item(row);
  if (!fCurrent || !item) return;
  fTargetStyles = fCurrent->Styles.get();
  fTargetColors = reinterpret_cast<TKelmaColors*>(item->data(ColorsRole).value<quintptr>());
  ++fLocked;
  if (fTargetColors) {
    Display(*fTargetColors);
  } else {
    Display(*fTargetStyles);
  }
  --fLocked;
}

void TfrStyleScheme::Display(const TKelmaStyles& styles) {
  // A window's style set may own a value or take it from the scheme; the scheme's own set has all its values.
  const bool derived = fCurrent->Origin != &fCurrent->Scheme->Styles();
  const bool hasColor = styles.Published().Has(ksvColor);
  const bool hasFont = styles.Published().Has(ksvFont);
  ItemColor->setVisible(hasColor && !derived);
  cbColor->setVisible(hasColor && derived);
  clColor->setVisible(hasColor);
  ItemFont->setVisible(hasFont && !derived);
  cbFont->setVisible(hasFont && derived);
  txFont->setVisible(hasFont);
  btFont->setVisible(hasFont);
  for (QWidget* control : std::initializer_list<QWidget*>{BackColor, clBackColor, ForeColor, clForeColor}) {
    control->hide();
  }
  cbColor->setChecked(styles.HasColor());
  cbFont->setChecked(styles.HasFont());
  clColor->setEnabled(!derived || styles.HasColor());
  btFont->setEnabled(!derived || styles.HasFont());
  clColor->SetSelected(styles.Color());
  txFont->setText(Format("%s, %d", styles.Font().family(), styles.Font().pointSize()));
  txFont->setFont(styles.Font());
  UpdateSample(nullptr);
}

void TfrStyleScheme::Display(const TKelmaColors& colors) {
  for (QWidget* control :
       std::initializer_list<QWidget*>{ItemColor, cbColor, clColor, ItemFont, cbFont, txFont, btFont}) {
    control->hide();
  }
  for (auto [box, edit, value] :
       {std::tuple{BackColor, clBackColor, kcvBackColor}, {ForeColor, clForeColor, kcvForeColor}}) {
    box->show();
    edit->show();
    box->setEnabled(colors.Available().Has(value));
    box->setChecked(colors.Specified().Has(value));
    edit->setEnabled(box->isEnabled() && box->isChecked());
    edit->SetSelected(colors.GetColor(value));
  }
  UpdateSample(&colors);
}

void TfrStyleScheme::UpdateSample(const TKelmaColors* colors) {
  const TKelmaStyles& styles = *fCurrent->Styles;
  SampleText->setFont(styles.Font());
  ShowColor(SampleText, QPalette::Window, colors ? colors->GetColor(kcvBackColor) : styles.Color());
  const QRgb fore = colors ? colors->GetColor(kcvForeColor) : 0;
  ShowColor(SampleText, QPalette::WindowText, fore != 0 ? fore : palette().color(QPalette::Text).rgba());
}

void TfrStyleScheme::Edit(const std::function<void()>& change) {
  if (fLocked > 0 || !fTargetStyles) return;
  ++fLocked;
  RunAndFinish(change, [this] { --fLocked; });
  ++fCurrent->Changes;
  ++fChanges;
  fModified = true;
  MoveTargetTo(lbItems->currentRow());
  if (OnChange) OnChange();
}

void TfrStyleScheme::ChooseFont() {
  if (const std::optional<QFont> font = salvent::ChooseFont(this, FontCaption(), fCurrent->Styles->Font()))
    Edit([&] { fTargetStyles->SetFont(*font); });
}

}  // namespace salvent
