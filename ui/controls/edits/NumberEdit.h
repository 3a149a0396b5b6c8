#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QLineEdit>

#include "platform/Fixed.h"
#include "platform/Variant.h"
#include "ui/controls/edits/NumberRules.h"
#include "ui/controls/edits/WheelSteps.h"

namespace salvent {

class TEditButton;

/// The edit for prices, quantities and amounts. It expands H, T and M into zeros, steps with the arrows and the wheel,
/// and is read as an exact decimal. What the user types or pastes stays as it is: a text that is no number that the
/// edit takes, such as one beyond its limits, shows in red with a note of what it takes, and the edit holds no value
/// until it is corrected, rather than one that the user never typed.
///
/// text() is what shows, perhaps with thousands separators; Text() is what the value is read from, and textChanged
/// reports its changes. The prompt is the placeholder text. Set the format before the precision and the increment.
class TKelmaNumberEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit TKelmaNumberEdit(QWidget* parent = nullptr);

  const QString& Text() const { return fText; }
  /// Not checked against the grammar, and never refused.
  void SetText(const QString& text);
  /// A text that the user typed, put back once the edit takes other numbers: refused as it would be if typed now.
  void SetTypedText(const QString& text);
  void Clear() { SetText({}); }

  /// Whether the text is a number, and one that the edit takes if the user typed it.
  bool Valid() const { return fValue.has_value() && !fRefused; }
  /// Whether the user typed or pasted a text that is no number that the edit takes.
  bool Refused() const { return fRefused; }
  /// Whether the text could have been typed: within the length, the precision and the sign options.
  bool Typable() const { return fRules.ValidText(fText); }
  bool IsZero() const { return Valid() && fValue->Value == 0; }
  bool IsZeroOrNull() const { return !Valid() || IsZero(); }
  bool IsPositive() const { return Valid() && fValue->Value > 0; }
  bool IsNegative() const { return Valid() && fValue->Value < 0; }

  // The getters throw EInvalidOperation unless Valid(). The setters keep the value within the limits, but for one below
  // the least, which stays as it is and is refused.
  TNumberEditValue AsValue() const;
  void SetAsValue(TNumberEditValue value);
  TFixed AsFixed() const;
  void SetAsFixed(TFixed value);
  /// Rounded half away from zero.
  std::int64_t AsInteger() const { return ValueToValue(AsValue(), 0, false).Value; }
  void SetAsInteger(std::int64_t value) { SetAsValue({value, 0}); }
  Currency AsCurrency() const;
  void SetAsCurrency(Currency value) { SetAsFixed(value); }
  double AsDouble() const { return ValueToDouble(AsValue()); }
  /// NaN and infinities clear the edit.
  void SetAsDouble(double value);
  /// Whether SetAsDouble would show the value as it is and take it, rather than hold it to the limits or refuse it.
  bool WithinLimits(double value) const;
  /// Anything but a number clears the edit; a decimal or an integer goes in exact, a floating one rounded.
  void PutValueOrClear(const Variant& value);

  TNumberEditFormat Format() const { return fRules.Format; }
  void SetFormat(TNumberEditFormat format);
  /// The decimals of nefFixed.
  int Precision() const { return fRules.Precision; }
  void SetPrecision(int precision);
  /// Digits and the sign; at most 18.
  int MaxLength() const { return fRules.MaxLength; }
  void SetMaxLength(int length);
  double Increment() const { return fRules.Increment; }
  /// In nefFixed, raises the precision to the increment's decimals; so does the base.
  void SetIncrement(double increment);
  double IncrementBase() const { return fRules.IncrementBase; }
  void SetIncrementBase(double base);
  TNumberEditOptions Options() const { return fRules.Options; }
  void SetOptions(TNumberEditOptions options);
  std::optional<TNumberEditValue> Least() const { return fRules.Least; }
  /// The least number that the edit takes, of no more decimals than the precision; without one, the sign options say.
  /// A spin stops at it; a number typed or set below it is refused.
  void SetLeast(std::optional<TNumberEditValue> least);
  bool Thousands() const { return fThousands; }
  void SetThousands(bool thousands);
  /// Has the layout give the edit the width of the widest number that its length, precision and sign options take,
  /// grouped, whatever they change to, so that no number that it holds shows cut.
  void FitLargest();
  QSize sizeHint() const override;

  /// What the edit takes, with the caption of its field: "Limit price takes numbers from 0 to 99 999.9999", or from
  /// its least number.
  QString LimitsText() const;
  /// Shows the limits under the edit for a while, or until it loses the focus; the edit does so itself as the user
  /// types what it refuses, and each time that the focus comes to it while it refuses what it holds.
  void ShowLimits();
  void HideLimits();
  /// Refuses the number that the edit holds, which its owner can't use for the reason that the note tells: it shows
  /// red with the note, as a number beyond the limits does, until the user types or the program puts in another text.
  void Refuse(const QString& note);

  /// Steps the value: ten times as far with Ctrl, a hundred with Shift. False when the edit doesn't spin now.
  bool HandleSpin(Qt::KeyboardModifiers modifiers, int steps);

  /// Set when the user types or spins; never cleared by the edit.
  bool Modified = false;
  /// May supply the value from which an empty edit spins.
  std::function<void(TNumberEditValue& origin)> OnGetSpinOrigin;

Q_SIGNALS:
  /// The number has changed, which 1.5 becoming 1.50 has not, or the edit has come to refuse its text or ceased to.
  void OnChange();
  void OnSpin();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  class TValidator;

  void TypeCharacter(QChar character);
  void AppendZeros(int count);
  void Paste();
  void Spin(int steps);
  void UpdateText();
  void ShowText();
  void TextChanged(const QString& text);
  void ReportValue();
  void SetRefused(bool refused);
  void SetStep(double& field, TNumberEditValue step);
  void PlaceButtons();
  void RulesChanged();

  TNumberRules fRules;
  QString fText;
  QString fShownText;
  std::optional<TNumberEditValue> fValue;
  std::optional<TNumberEditValue> fReportedValue;
  bool fReportedRefusal = false;
  bool fThousands = false;
  bool fFitsLargest = false;
  bool fEditing = false;  ///< Has the focus, or has lent it to a menu.
  bool fRefused = false;
  QString fRefusal;  ///< The note of the owner's refusal while it stands.
  TWheelSteps fWheel;
  TEditButton* fUpButton;
  TEditButton* fDownButton;
};

}  // namespace salvent
