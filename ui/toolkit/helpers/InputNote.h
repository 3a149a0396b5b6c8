#pragma once

#include <functional>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QLabel;
class QWidget;

namespace salvent {

/// The colour of a text that its box refuses, until the user corrects it.
inline constexpr QColor RefusedTextColor(0xC0, 0, 0);

/// Gives the box the red of a refused text, or gives it back the colours that it had before.
void ShowRefused(QWidget* box, bool refused);

/// The caption of the label that leads to the box, without its mnemonic and colon, or else the box's prompt, or else
/// its accessible name.
QString FieldName(const QWidget* box);

/// What a box for numbers takes, named by the field of `box` when it is given: "Limit price takes numbers from 0 to
/// 99,999.9999".
QString RangeNote(const QWidget* box, const QString& lowest, const QString& highest);
/// How many decimals a box for numbers takes, named by its field: "Value takes at most 2 decimals".
QString DecimalsNote(const QWidget* box, int decimals);
/// The same, named by the field's name.
QString DecimalsNote(const QString& name, int decimals);
/// That a box for numbers takes them without a leading "+", named by its field: Value takes no "+" sign.
QString PlusNote(const QWidget* box);
/// That a box for numbers takes one decimal mark, which the comma key types too, named by its field: "Value takes one
/// decimal point, which the comma key types too; the box groups the digits itself".
QString DecimalMarkNote(const QWidget* box);
/// What a box for text takes, named by its field: "Reference takes at most 20 characters".
QString LengthNote(const QWidget* box, int length);
QString LengthNote(const QString& name, int length);
/// That a box may not stay empty, named by its field: "Price is required".
QString RequiredNote(const QWidget* box);

/// A note under an edit that tells the user what it takes: a note of its own rather than a tool tip, which the next key
/// would take away before it is read. It stays within the screen, above the edit where there is no room below, for a
/// while or until the edit, or the combo box whose text it is, loses the focus. It covers what the user may go to next,
/// so a click on it goes there. The edit's checks share it, each taking back only its own note.
class TInputNote : public QObject {
  Q_OBJECT

public:
  /// The edit's note, made on first use; it goes with the edit.
  static TInputNote& Of(QWidget* edit);
  /// The edit's note if one has been made.
  static TInputNote* Find(const QWidget* edit);

  /// Shows the note; while the box stays red, it shows again each time that the box takes the focus back.
  void Show(const QString& text);
  /// Takes the note back: the box's text is right.
  void Hide();
  /// Hides the note while it tells `text`, so that one check of the box takes back its own note and not another's.
  void Hide(const QString& text);

  /// What the note of a red box tells when the box takes the focus back, asked for then, in the words that the box has
  /// by that time: so a box that the program made red, and that has shown no note, is told of once the user comes to
  /// it. Without it the note last shown shows again.
  std::function<QString()> OnGetText;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  explicit TInputNote(QWidget* edit);

  /// Sizes the note for its text and puts it under the box, or above it, within the box's window and the screen.
  void Place();
  /// Puts the note away until the box takes the focus again.
  void Conceal();
  /// Whether the box, or the text of a spin box, shows the red of a refused text.
  bool Refused() const;

  QWidget* fEdit;
  /// What takes the focus for the edit: the edit, or the combo box whose text it is.
  QWidget* fFocused;
  /// The window of the box, whose moves the note follows.
  QPointer<QWidget> fWindow;
  QLabel* fLabel;
  /// The note last shown and not taken back.
  QString fText;
  QTimer fTimer;
};

}  // namespace salvent
