#pragma once

#include <optional>
#include <vector>

#include <QDateEdit>
#include <QDateTime>
#include <QString>
#include <QTimeEdit>

namespace salvent {

/// A box that may refuse what the user typed, until he types again.
class TRefusingBox {
public:
  virtual ~TRefusingBox() = default;

  virtual bool Refused() const = 0;
  /// Tells again what the box takes.
  virtual void ShowRefusal() = 0;
  /// Takes what the user is still typing, or refuses it, as leaving the box would.
  virtual void TakeTyped() = 0;
};

/// What the time and date boxes share: a box that takes its value however it is typed, digits alone or sections
/// parted by its own separator or by any other (".", ",", "/", Shift or not, the same keys of the Russian layout), over
/// the whole text or over a section, or pasted whole. A separator typed after a section that filled up and moved on by
/// itself is not taken as a second step. The value is made of the keys as they were typed, so that Qt's fitting of a
/// day to the month shown while the month or year is still to come loses nothing. What the box can't take, typed or
/// pasted, leaves its value as it was, and a note under the box shows what it takes; a value typed so stays refused,
/// which holds back what the window sends, until the user types again or the window puts in another value.
template <class TBase>
class TSectionEdit : public TBase, public TRefusingBox {
public:
  explicit TSectionEdit(QWidget* parent = nullptr);

  bool Refused() const override { return fRefused; }
  void ShowRefusal() override;
  void TakeTyped() override { FinishTyping(); }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  /// Where the sections of digits begin and end in the text.
  struct TSection {
    int Start;
    int End;
  };

  /// The digits typed into each section since the first digit over a selected section or the whole text.
  struct TTyping {
    QDateTime Before;  ///< What the box held, which a value that it can't take leaves.
    QDateTime Base;    ///< What the sections not typed keep.
    std::vector<QString> Digits;
    /// The section that the last digit went into while it still takes more, until a separator closes it: the next
    /// digit is the user's for it, although Qt has moved on by itself, or selected the last section, after a digit
    /// that no other could follow in a value that it takes, such as the 7 of a minute typed as 75.
    int Open = -1;
  };

  std::vector<TSection> Sections() const;
  /// The most digits that the section at that index takes.
  int SectionWidth(int index) const;
  /// What digits typed over the whole text start from: midnight for a time, so that what is not typed is zero; the
  /// first of January of the year shown for a date, on which any day and month may be typed.
  QDateTime StartingValue() const;
  /// That date and time in the box's own time zone: Qt keeps a box of a time or of a date alone in UTC, where a value
  /// made in the computer's zone would come out hours or a day away from what was typed.
  QDateTime At(QDate date, QTime time) const;
  /// The value of the whole text pasted, written with any separators or as digits alone; invalid for any other.
  QDateTime ReadWhole(const QString& text) const;
  /// `base` with the digits of each section put in; invalid when that is no value that the box takes.
  QDateTime Compose(const QDateTime& base, const std::vector<QString>& digits) const;
  /// Puts in the value typed; false, with the value put back as it was and the note shown, when the box can't take it.
  bool FinishTyping();
  QString Takes() const;
  void SelectTypedSection();
  /// False at the last section.
  bool MoveToNextSection();
  void Paste();

  /// The last digit filled its section, and the box moved on to the next one.
  bool fMovedOn = false;
  /// The last digit filled the last section, which put in the value typed.
  bool fFilledLast = false;
  /// A separator came after the last section, which put in the value typed: what is typed next is of a section that
  /// the box doesn't show, such as the seconds of "HH:mm", and is not kept, as when pasted.
  bool fBeyondLast = false;
  std::optional<TTyping> fTyping;
  bool fRefused = false;
};

extern template class TSectionEdit<QTimeEdit>;
extern template class TSectionEdit<QDateEdit>;

}  // namespace salvent
