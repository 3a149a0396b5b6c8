#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace salvent {

/// The property, true, of a box whose text is chosen from a list rather than written, such as a lookup combo of the
/// list style.
inline constexpr char ChosenText[] = "ChosenText";

/// The most characters that a text box takes, in place of the box's own maximum length, which would cut a longer
/// paste to its first characters without a word. Typing stops at the limit; a longer text, pasted, dropped or given,
/// stays as it is, in red with a note of the limit, and the box refuses it until it is corrected. Blanks around the
/// value count for nothing, as a value copied with them loses none of its characters. A box whose text the
/// user can't mend refuses nothing: a read-only one, or one whose text is always chosen (see ChosenText).
class TTextLimit : public QObject {
  Q_OBJECT

public:
  /// Limits the box to `length` characters; 0 lifts the limit.
  static void Set(QLineEdit* edit, int length);
  /// Limits the typing in a search box to `length` characters. A longer text, pasted or dropped, is searched for as it
  /// stands and refuses nothing: a search only narrows what the window shows, and nothing sends or keeps it.
  static void SetForSearch(QLineEdit* edit, int length);
  /// The box's limit, or Qt's largest length when it has none.
  static int Of(const QLineEdit* edit);
  /// Whether the box holds more than its limit, and the user could make it shorter.
  static bool Exceeded(const QLineEdit* edit);
  /// Tells under the box how many characters it takes.
  static void ShowNote(QLineEdit* edit);
  /// The value that a box's text stands for, as its limit counts it and as it is sent: the text without the blanks
  /// that came around it when typed or pasted. A free text whose every character is the user's, such as a message,
  /// goes as it stands instead.
  static QString Value(const QString& text) { return text.trimmed(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TTextLimit(QLineEdit* edit, int length);
  static TTextLimit* Find(const QLineEdit* edit);
  void TextChanged();

  QLineEdit* fEdit;
  int fLength;
  bool fRefuses = true;  ///< Whether a longer text holds the box's window back; a search's doesn't.
};

}  // namespace salvent
