#include "ui/controls/edits/NumberEdit.h"

#include <algorithm>
#include <cmath>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleOption>
#include <QValidator>

#include "platform/FormatSettings.h"
#include "ui/controls/edits/EditButton.h"
#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/forms/KeyStroke.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/InputNote.h"

namespace salvent {
namespace {

/// Whether the text of a box for decimals holds the decimal mark more than once, as "1,000.50" typed in English does,
/// whose comma types the mark too.
bool SecondDecimalMark(const TNumberRules& rules, const QString& text) {
  return rules.Format != nefInteger && rules.Precision > 0 && text.count(FormatSettings().DecimalSeparator) > 1;
}

/// The zeros that H, T or M stands for, also on the Russian keyboard; 0 for any other character.
int MagnitudeZeros(QChar character) {
  switch (character.toUpper().unicode()) {
    case u'H':
    case u'Р': return 2;
    case u'T':
    case u'Е': return 3;
    case u'M':
    case u'Ь': return 6;
    default: return 0;
  }
}

bool SameStep(double a, double b) {
  constexpr double epsilon = 2.7408630921046877e-16;
  return std::abs(a - b) <= std::max(std::min(std::abs(a), std::abs(b)) * epsilon, epsilon);
}

double RoundStep(double step, int decimals) {
  const auto value = DoubleToValue(step, TNumberRules::MostDecimals, false);
  return ValueToDouble(ValueToValue(value.value_or(TNumberEditValue()), decimals, false));
}

}  // namespace

/// Takes every edit, be it typed, pasted, dropped or cut: one that breaks the grammar stays as the user made it, and
/// the edit refuses it until it is corrected.
class TKelmaNumberEdit::TValidator : public QValidator {
public:
  explicit TValidator(TKelmaNumberEdit* edit) : QValidator(edit), fEdit(*edit) {}

  State validate(QString& text, int& caret) const override {
    if (text == fEdit.fShownText || fEdit.fRules.ValidText(text)) return Acceptable;
    // A number pasted as another box or a table shows it, grouped or with the other decimal mark, goes in bare.
    const QString bare = FormatSettings().BareNumber(text);
    if (bare != text && fEdit.fRules.ValidText(bare)) {
      caret = static_cast<int>(std::clamp<qsizetype>(caret - (text.size() - bare.size()), 0, bare.size()));
      text = bare;
    }
    return Acceptable;
  }

private:
  TKelmaNumberEdit& fEdit;
};

TKelmaNumberEdit::TKelmaNumberEdit(QWidget* parent)
    : QLineEdit(parent),
      fUpButton(new TEditButton(this, Qt::UpArrow)),
      fDownButton(new TEditButton(this, Qt::DownArrow)) {
  setValidator(new TValidator(this));
  Connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { TextChanged(text); });
  connect(this, &QLineEdit::textEdited, this, [this] { Modified = true; });
  for (TEditButton* button : {fUpButton, fDownButton}) {
    button->setAutoRepeat(true);
    Connect(button, &QAbstractButton::clicked, this, [this, button] { HandleSpin({}, button == fUpButton ? 1 : -1); });
  }
  PlaceButtons();
}

void TKelmaNumberEdit::SetText(const QString& text) {
  const QString bare = FormatSettings().Ungrouped(text);
  if (bare == fText && !fRefused) return;
  fRefusal.clear();
  fText = bare;
  fValue = TextToValue(fText);
  // A number below the least is not raised to it, which would change a stored value without a word: it shows red.
  SetRefused(fValue && fRules.BelowLeast(*fValue));
  ShowText();
  Q_EMIT textChanged(fShownText);
}

void TKelmaNumberEdit::SetTypedText(const QString& text) {
  const QString bare = FormatSettings().Ungrouped(text);
  if (bare.isEmpty() || fRules.ValidText(bare)) return SetText(bare);
  // Refused at once, so that no one hears of it as a number that the edit takes.
  fRefusal.clear();
  fText = bare;
  fValue = TextToValue(fText);
  SetRefused(true);
  ShowText();
  Q_EMIT textChanged(fShownText);
}

/// Runs before every other receiver of textChanged, whether the user, Qt's own setter or SetText made the change.
void TKelmaNumberEdit::TextChanged(const QString& text) {
  if (text != fShownText) {
    fShownText = text;
    // What the user types is taken as it stands: a pasted number comes in bare, or not at all, and the grouping that
    // the edit shows without the focus is gone while it has it.
    fText = fEditing ? text : FormatSettings().Ungrouped(text);
    fValue = TextToValue(fText);
    fRefusal.clear();
    SetRefused(!fText.isEmpty() && !fRules.ValidText(fText));
    ShowText();
    // The user learns at once what the box takes, and sees the note go once the text is right.
    fRefused ? ShowLimits() : HideLimits();
  }
  ReportValue();
}

void TKelmaNumberEdit::SetRefused(bool refused) {
  fRefused = refused;
  ShowRefused(this, refused);
  // Typed or given by the program, a refused number is told of each time that the user comes to the box.
  if (refused) TInputNote::Of(this).OnGetText = [this] { return LimitsText(); };
}

void TKelmaNumberEdit::ShowText() {
  // A refused text shows as it was typed, so that the user sees what to correct.
  fShownText = fEditing || fRefused ? fText : fRules.DisplayText(fText, fThousands);
  if (fShownText == text()) return;
  const QSignalBlocker quiet(this);
  setText(fShownText);
}

/// A refused text counts as a change of its own, since it differs from every value and from none.
void TKelmaNumberEdit::ReportValue() {
  const auto now = Valid() ? fValue : std::nullopt;
  const auto before = std::exchange(fReportedValue, now);
  const bool refusal = std::exchange(fReportedRefusal, fRefused) != fRefused;
  if (refusal || (before && now ? CompareValue(*before, *now) != 0 : before.has_value() != now.has_value()))
    Q_EMIT OnChange();
}

void TKelmaNumberEdit::UpdateText() {
  const bool wholeSelected = hasSelectedText() && selectionLength() == text().size();
  const int caret = cursorPosition();
  const QString before = text();
  if (fRefused && fRefusal.isEmpty()) SetRefused(!fRules.ValidText(fText));
  if (Valid()) SetAsValue(*fValue);
  ShowText();
  if (text() != before) wholeSelected ? selectAll() : setCursorPosition(caret);
}

TNumberEditValue TKelmaNumberEdit::AsValue() const {
  if (!Valid()) throw EInvalidOperation(QString("Invalid numeric value \"%1\"").arg(fText));
  return *fValue;
}

void TKelmaNumberEdit::SetAsValue(TNumberEditValue value) {
  SetText(fRules.ValueToText(fRules.ValidateValue(value)));
}

TFixed TKelmaNumberEdit::AsFixed() const {
  const TNumberEditValue value = ValueToValue(AsValue(), MaxFixedScale, false);
  return {value.Value, value.Decimals};
}

void TKelmaNumberEdit::SetAsFixed(TFixed value) {
  SetAsValue({value.Value, value.Scale});
}

Currency TKelmaNumberEdit::AsCurrency() const {
  const TNumberEditValue value = ValueToValue(AsValue(), Currency::Scale, false);
  return {ScaleInt(value.Value, Currency::Scale - value.Decimals)};
}

void TKelmaNumberEdit::SetAsDouble(double value) {
  const auto decimal = DoubleToValue(value, std::min(MaxLength(), TNumberRules::MostDecimals), false);
  decimal ? SetAsValue(*decimal) : Clear();
}

bool TKelmaNumberEdit::WithinLimits(double value) const {
  const auto decimal = DoubleToValue(value, std::min(MaxLength(), TNumberRules::MostDecimals), false);
  return decimal && !fRules.BelowLeast(*decimal) && CompareValue(fRules.ValidateValue(*decimal), *decimal) == 0;
}

void TKelmaNumberEdit::PutValueOrClear(const Variant& value) {
  if (VarIsFixed(value) || value.Type() == varCurrency) return SetAsFixed(value.ToFixed());
  if (IsOrdinalType(value.Type())) return SetAsInteger(value.ToInt64());
  value.IsNumeric() ? SetAsDouble(value.ToDouble()) : Clear();
}

void TKelmaNumberEdit::SetFormat(TNumberEditFormat format) {
  if (format == Format()) return;
  fRules.Format = format;
  if (format != nefFixed) SetPrecision(0);
  if (format == nefFloat) return;
  fRules.Increment = 1;
  fRules.IncrementBase = 0;
}

void TKelmaNumberEdit::SetPrecision(int precision) {
  precision = Format() == nefFixed ? std::clamp(precision, 0, TNumberRules::MostDecimals) : 0;
  if (precision == Precision()) return;
  fRules.Precision = precision;
  fRules.MaxLength = std::max(MaxLength(), precision + fRules.MinLength());
  if (Format() != nefFloat) {
    // An increment that rounds to nothing becomes the last decimal place.
    fRules.Increment = std::max(RoundStep(Increment(), precision), ValueToDouble({1, precision}));
    fRules.IncrementBase = RoundStep(IncrementBase(), precision);
  }
  RulesChanged();
}

void TKelmaNumberEdit::SetMaxLength(int length) {
  length = std::clamp(length, fRules.MinLength(), TNumberRules::MostDigits);
  if (length == MaxLength()) return;
  fRules.MaxLength = length;
  SetPrecision(std::min(Precision(), length - fRules.MinLength()));
  RulesChanged();
}

void TKelmaNumberEdit::SetIncrement(double increment) {
  const int decimals = Format() == nefInteger ? 0 : TNumberRules::MostDecimals;
  auto step = increment > 0 ? DoubleToValue(increment, decimals, true) : std::nullopt;
  if (step && step->Value == 0) step = {1, decimals};
  SetStep(fRules.Increment, step.value_or(TNumberEditValue{1, 0}));
}

void TKelmaNumberEdit::SetIncrementBase(double base) {
  const int decimals = Format() == nefInteger ? 0 : TNumberRules::MostDecimals;
  SetStep(fRules.IncrementBase, DoubleToValue(base, decimals, true).value_or(TNumberEditValue()));
}

void TKelmaNumberEdit::SetStep(double& field, TNumberEditValue step) {
  if (SameStep(field, ValueToDouble(step))) return;
  field = ValueToDouble(step);
  SetPrecision(std::max(Precision(), step.Decimals));
}

void TKelmaNumberEdit::SetOptions(TNumberEditOptions options) {
  if (!options.Has(neoNoSpin)) options.Exclude(neoHiddenSpin);
  if (options == Options()) return;
  fRules.Options = options;
  fRules.MaxLength = std::max(MaxLength(), Precision() + fRules.MinLength());
  PlaceButtons();
  RulesChanged();
}

void TKelmaNumberEdit::SetLeast(std::optional<TNumberEditValue> least) {
  if (least.has_value() == fRules.Least.has_value() && (!least || CompareValue(*least, *fRules.Least) == 0)) return;
  fRules.Least = least;
  // A number that the new least leaves below it is refused, as it would be if it came now.
  if (Valid() && fRules.BelowLeast(*fValue)) SetRefused(true);
  RulesChanged();
  ReportValue();
}

void TKelmaNumberEdit::SetThousands(bool thousands) {
  fThousands = thousands;
  ShowText();
}

void TKelmaNumberEdit::FitLargest() {
  fFitsLargest = true;
  setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
  updateGeometry();
}

QSize TKelmaNumberEdit::sizeHint() const {
  const QSize hint = QLineEdit::sizeHint();
  if (!fFitsLargest) return hint;
  // A line edit keeps this much room on each side of its text.
  constexpr int TextMargin = 2;
  const auto [least, greatest] = fRules.Limits();
  const int text = std::max(fontMetrics().horizontalAdvance(fRules.DisplayText(least, true)),
                            fontMetrics().horizontalAdvance(fRules.DisplayText(greatest, true)));
  const int spin = Options().Has(neoNoSpin) ? 0 : TEditButton::Width;
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QSize content(text + 2 * TextMargin + spin, hint.height());
  return {style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, this).width(), hint.height()};
}

void TKelmaNumberEdit::RulesChanged() {
  UpdateText();
  if (fFitsLargest) updateGeometry();
}

bool TKelmaNumberEdit::HandleSpin(Qt::KeyboardModifiers modifiers, int steps) {
  const bool spins = !Options().Has(neoNoSpin) || Options().Has(neoHiddenSpin);
  if (!spins || modifiers.testFlag(Qt::AltModifier) || isReadOnly()) return false;
  Spin(steps * (modifiers.testFlag(Qt::ShiftModifier) ? 100 : 1) * (modifiers.testFlag(Qt::ControlModifier) ? 10 : 1));
  return true;
}

void TKelmaNumberEdit::Spin(int steps) {
  TNumberEditValue origin = fValue.value_or(TNumberEditValue());
  if (!fValue && OnGetSpinOrigin) OnGetSpinOrigin(origin);
  const TNumberEditValue value = fRules.Spin(origin, steps);
  if (CompareValue(value, origin) == 0) return;

  const int caret = cursorPosition();
  Modified = true;
  SetAsValue(value);
  Q_EMIT OnSpin();
  setCursorPosition(caret);
}

void TKelmaNumberEdit::keyPressEvent(QKeyEvent* event) {
  const TKeyStroke key = TKeyStroke::From(*event);
  Guarded([&] {
    if (key.key == Qt::Key_Up || key.key == Qt::Key_Down) {
      event->setAccepted(HandleSpin(key.modifiers, key.key == Qt::Key_Up ? 1 : -1));
    } else if (key.character.isPrint()) {
      if (!isReadOnly()) TypeCharacter(key.character);
    } else if (event->matches(QKeySequence::Paste)) {
      Paste();
    } else {
      QLineEdit::keyPressEvent(event);
    }
  });
}

/// The caret stays where it was, before what was pasted.
void TKelmaNumberEdit::Paste() {
  const int caret = cursorPosition();
  paste();
  if (!hasSelectedText()) setCursorPosition(caret);
}

void TKelmaNumberEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (QAction* paste = TakePasteAction(this, menu)) Connect(paste, &QAction::triggered, this, [this] { Paste(); });
  menu->popup(event->globalPos());
}

void TKelmaNumberEdit::TypeCharacter(QChar character) {
  if (const int zeros = MagnitudeZeros(character)) return AppendZeros(zeros);
  // A space only groups the digits, which the edit does itself.
  if (character.isSpace()) return;
  // The Russian layout has "б" and "ю" on the keys of "," and ".".
  insert(QStringView(u".,/бюБЮ").contains(character) ? FormatSettings().DecimalSeparator : character);
}

void TKelmaNumberEdit::AppendZeros(int count) {
  const qsizetype separator = fText.indexOf(FormatSettings().DecimalSeparator);
  const QString longer = QString(fText).insert(separator < 0 ? fText.size() : separator, QString(count, u'0'));
  Modified = true;
  // As typed, so that a number beyond the limits is refused rather than kept short.
  setText(longer);
  setCursorPosition(static_cast<int>(text().size()));
}

QString TKelmaNumberEdit::LimitsText() const {
  if (fRefused && !fRefusal.isEmpty()) return fRefusal;
  // A number refused for its decimals alone is told so, since its range would not show what is wrong.
  if (fRefused && fRules.TooManyDecimals(fText)) return DecimalsNote(this, Precision());
  // So is one refused for a leading "+" alone, which only a box that shows the sign of every number takes.
  if (fRefused && fRules.NeedlessPlus(fText)) return PlusNote(this);
  // And one with a second decimal mark, which a comma typed to group the digits gives: the box groups them itself.
  if (fRefused && SecondDecimalMark(fRules, fText)) return DecimalMarkNote(this);
  const auto [lowest, highest] = fRules.Limits();
  // Nothing below zero reads best as a bare 0.
  const QString low = lowest == "0" ? lowest : fRules.DisplayText(lowest, true);
  const QString high = fRules.DisplayText(highest, true);
  return RangeNote(this, low, high);
}

void TKelmaNumberEdit::ShowLimits() {
  TInputNote::Of(this).Show(LimitsText());
}

void TKelmaNumberEdit::HideLimits() {
  if (TInputNote* note = TInputNote::Find(this)) note->Hide();
}

void TKelmaNumberEdit::Refuse(const QString& note) {
  fRefusal = note;
  SetRefused(true);
  ShowText();
  ShowLimits();
  ReportValue();
}

void TKelmaNumberEdit::wheelEvent(QWheelEvent* event) {
  const int steps = fWheel.Steps(*event);
  Guarded([&] { event->setAccepted(steps == 0 || HandleSpin(event->modifiers(), steps)); });
}

void TKelmaNumberEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QLineEdit::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) selectAll();
}

void TKelmaNumberEdit::focusInEvent(QFocusEvent* event) {
  if (!std::exchange(fEditing, true)) UpdateText();
  QLineEdit::focusInEvent(event);
}

void TKelmaNumberEdit::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::PopupFocusReason) {
    fEditing = false;
    UpdateText();
  }
  QLineEdit::focusOutEvent(event);
}

void TKelmaNumberEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceButtons();
}

void TKelmaNumberEdit::PlaceButtons() {
  const bool shown = !Options().Has(neoNoSpin);
  const QRect strip = TEditButton::Strip(*this);
  const int half = strip.height() / 2;
  fUpButton->setGeometry(strip.adjusted(0, 0, 0, -half));
  fDownButton->setGeometry(strip.adjusted(0, strip.height() - half, 0, 0));
  fUpButton->setVisible(shown);
  fDownButton->setVisible(shown);
  if (const QMargins margins(0, 0, shown ? TEditButton::Width : 0, 0); margins != textMargins())
    setTextMargins(margins);
}

}  // namespace salvent
