#include "ui/controls/edits/SectionEdit.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include "foundation/translation/Texts.h"
#include "ui/toolkit/forms/KeyStroke.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/InputNote.h"

namespace salvent {
namespace {

constexpr TText TimeTakes{"TimeEdit", "TimeTakes", "Takes a time such as %s"};
constexpr TText NamedTimeTakes{"TimeEdit", "NamedTimeTakes", "%s takes a time such as %s"};
constexpr TText DateTakes{"DateEdit", "DateTakes", "Takes a date such as %s"};
constexpr TText NamedDateTakes{"DateEdit", "NamedDateTakes", "%s takes a date such as %s"};

/// Whatever parts one section from the next as a user types it: any mark, and the letters that the Russian layout
/// has on the keys of ",", "." and ";".
bool IsSeparator(QChar character) {
  return !character.isLetterOrNumber() || QStringView(u"бюжБЮЖ").contains(character);
}

/// The runs of digits of a text that has nothing but digits and separators, each run between two separators; empty
/// for any other text.
QStringList DigitGroups(const QString& text) {
  QStringList groups{QString()};
  for (const QChar character : text) {
    if (character.isDigit()) {
      groups.back() += character;
    } else if (!IsSeparator(character) || groups.back().isEmpty()) {
      return {};
    } else {
      groups.append(QString());
    }
  }
  return groups.back().isEmpty() ? QStringList() : groups;
}

}  // namespace

template <class TBase>
TSectionEdit<TBase>::TSectionEdit(QWidget* parent) : TBase(parent) {
  // Another value put in, by the user or by the window, ends the refusal of the one typed before.
  QObject::connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
    if (std::exchange(fRefused, false)) TInputNote::Of(this).Hide(Takes());
  });
}

template <class TBase>
void TSectionEdit<TBase>::keyPressEvent(QKeyEvent* event) {
  // Shift or AltGr, held for the separator to come, types nothing.
  if (IsModifierKey(event->key())) return TBase::keyPressEvent(event);
  const TKeyStroke key = TKeyStroke::From(*event);
  const bool leaves =
      key.key == Qt::Key_Return || key.key == Qt::Key_Enter || key.key == Qt::Key_Tab || key.key == Qt::Key_Backtab;
  // Enter says again why the box refuses, rather than send what it held before; any other key may put it right.
  if (fRefused && (key.key == Qt::Key_Return || key.key == Qt::Key_Enter)) {
    ShowRefusal();
    return event->accept();
  }
  const bool refused = fRefused;
  if (!leaves && key.key != Qt::Key_Escape) fRefused = false;
  const bool movedOn = std::exchange(fMovedOn, false);
  const bool filledLast = std::exchange(fFilledLast, false);
  const bool beyondLast = std::exchange(fBeyondLast, false);
  const bool pastes = key.Is(Qt::Key_V, Qt::ControlModifier) || key.Is(Qt::Key_Insert, Qt::ShiftModifier);
  if (pastes && !this->isReadOnly()) {
    Paste();
    return event->accept();
  }

  const bool character = key.character.isPrint();
  if (character && IsSeparator(key.character)) {
    if (fTyping) fTyping->Open = -1;
    if (filledLast || beyondLast || (!movedOn && !MoveToNextSection())) {
      fRefused = refused || !FinishTyping();
      fBeyondLast = true;
    }
    return event->accept();
  }
  // What can't be taken keeps the user in the box, where the note tells why, rather than going on without it.
  if (leaves && !FinishTyping()) return event->accept();
  const bool digit = character && key.character.isDigit();
  if (digit && beyondLast) {
    fRefused = refused;
    fBeyondLast = true;
    return event->accept();
  }
  if (!digit) fTyping.reset();
  const int section = this->currentSectionIndex();
  const int last = this->sectionCount() - 1;
  // The digit goes on with the section that Qt left by itself, and the separator that the user types next closes it,
  // as after a section that filled up; the value that the digits make is taken or refused once they are done.
  if (digit && !this->isReadOnly() && fTyping && fTyping->Open >= 0 &&
      fTyping->Open < static_cast<int>(fTyping->Digits.size()) && fTyping->Open != section) {
    const int open = std::exchange(fTyping->Open, -1);
    QString& digits = fTyping->Digits[open];
    digits += key.character;
    if (digits.size() < SectionWidth(open)) fTyping->Open = open;
    fMovedOn = open != last;
    if (open == last || fTyping->Digits[last].size() >= SectionWidth(last)) {
      FinishTyping();
      fFilledLast = true;
    }
    return event->accept();
  }
  if (digit && !this->isReadOnly()) {
    const QDateTime before = this->dateTime();
    const QLineEdit* line = this->lineEdit();
    const bool whole = line->hasSelectedText() && line->selectedText() == line->text();
    if (whole) fTyping.reset();
    // Qt shows the section that takes more digits padded, as if full, or selected: the digit still goes on with it.
    const bool continuing = fTyping && fTyping->Open == section;
    SelectTypedSection();
    if (!fTyping) {
      fTyping =
          TTyping{.Before = before, .Base = this->dateTime(), .Digits = std::vector<QString>(this->sectionCount())};
    }
    // Each digit goes where Qt puts it, which moves on by itself once no other digit could follow, and the value is
    // made of them: Qt fits the day to the month shown before the month or year typed next has come.
    const int typed = this->currentSectionIndex();
    if (typed >= 0 && typed < static_cast<int>(fTyping->Digits.size())) {
      QString& digits = fTyping->Digits[typed];
      const std::vector<TSection> sections = Sections();
      const bool over = line->hasSelectedText() || whole;
      if (!continuing && (over || digits.isEmpty())) {
        digits =
            over ? QString() : line->text().mid(sections[typed].Start, sections[typed].End - sections[typed].Start);
      }
      digits += key.character;
      fTyping->Open = digits.size() < SectionWidth(typed) ? typed : -1;
    }
  }
  TBase::keyPressEvent(event);
  fMovedOn = digit && this->currentSectionIndex() != section;
  if (fTyping && last >= 0 && fTyping->Digits[last].size() >= SectionWidth(last)) {
    FinishTyping();
    fFilledLast = true;
  }
}

/// Tab and Shift+Tab go on to the next box or back from whichever section the caret is in, as from every other box of
/// the window, where Qt's box would step through its sections first; the arrows and the separators move between them.
template <class TBase>
bool TSectionEdit<TBase>::event(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return TBase::event(event);
  const auto& key = static_cast<const QKeyEvent&>(*event);
  const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
  if (!tab || key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return TBase::event(event);
  const bool backward = key.key() == Qt::Key_Backtab || key.modifiers() & Qt::ShiftModifier;
  event->accept();
  // What can't be taken keeps the user in the box, where the note tells why.
  if (!FinishTyping()) return true;
  // The key ends the typing, even where it comes back to this box as the only one of its window.
  fMovedOn = fFilledLast = fBeyondLast = false;
  QWidget::focusNextPrevChild(!backward);
  return true;
}

template <class TBase>
void TSectionEdit<TBase>::focusInEvent(QFocusEvent* event) {
  fMovedOn = fFilledLast = fBeyondLast = false;
  fTyping.reset();
  TBase::focusInEvent(event);
}

template <class TBase>
void TSectionEdit<TBase>::focusOutEvent(QFocusEvent* event) {
  FinishTyping();
  TBase::focusOutEvent(event);
}

/// A click places the caret elsewhere, where the digits typed after it don't follow those before.
template <class TBase>
void TSectionEdit<TBase>::mousePressEvent(QMouseEvent* event) {
  FinishTyping();
  fMovedOn = fFilledLast = fBeyondLast = false;
  TBase::mousePressEvent(event);
}

/// The menu of the text, whose Paste takes a whole value as Ctrl+V does, and the steps of the spin box.
template <class TBase>
void TSectionEdit<TBase>::contextMenuEvent(QContextMenuEvent* event) {
  QLineEdit* line = this->lineEdit();
  QMenu* menu = line->createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (QAction* paste = TakePasteAction(line, menu)) {
    paste->setEnabled(!this->isReadOnly() && !QGuiApplication::clipboard()->text().isEmpty());
    QObject::connect(paste, &QAction::triggered, this, [this] { Paste(); });
  }
  menu->addSeparator();
  const QAbstractSpinBox::StepEnabled steps = this->stepEnabled();
  menu->addAction(QAbstractSpinBox::tr("&Step up"), this, [this] { this->stepUp(); })
      ->setEnabled(steps.testFlag(QAbstractSpinBox::StepUpEnabled));
  menu->addAction(QAbstractSpinBox::tr("Step &down"), this, [this] { this->stepDown(); })
      ->setEnabled(steps.testFlag(QAbstractSpinBox::StepDownEnabled));
  menu->popup(event->globalPos());
  event->accept();
}

template <class TBase>
auto TSectionEdit<TBase>::Sections() const -> std::vector<TSection> {
  const QString text = this->lineEdit()->text();
  std::vector<TSection> sections;
  for (int at = 0; at < text.size();) {
    if (!text[at].isDigit()) {
      ++at;
      continue;
    }
    const int start = at;
    while (at < text.size() && text[at].isDigit()) ++at;
    sections.push_back({start, at});
  }
  return sections;
}

template <class TBase>
int TSectionEdit<TBase>::SectionWidth(int index) const {
  switch (this->sectionAt(index)) {
    case QDateTimeEdit::YearSection: return this->displayFormat().contains(QStringLiteral("yyyy")) ? 4 : 2;
    case QDateTimeEdit::MSecSection: return 3;
    default: return 2;
  }
}

template <class TBase>
QDateTime TSectionEdit<TBase>::StartingValue() const {
  if constexpr (std::is_base_of_v<QTimeEdit, TBase>) {
    return At(this->date(), this->minimumTime());
  } else {
    return At(QDate(this->date().year(), 1, 1), this->time());
  }
}

template <class TBase>
QDateTime TSectionEdit<TBase>::At(QDate date, QTime time) const {
  QDateTime value = this->dateTime();
  value.setDate(date);
  value.setTime(time);
  return value;
}

template <class TBase>
QDateTime TSectionEdit<TBase>::ReadWhole(const QString& text) const {
  const int count = this->sectionCount();
  QStringList groups;
  if (!text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar character) { return character.isDigit(); })) {
    // Digits alone fill the sections from the first, each to its width.
    for (int filled = count, width = 0; filled >= 2 && groups.isEmpty(); --filled, width = 0) {
      for (int index = 0; index < filled; ++index) width += SectionWidth(index);
      for (int index = 0, at = 0; width == text.size() && index < filled; at += SectionWidth(index++)) {
        groups.append(text.mid(at, SectionWidth(index)));
      }
    }
  } else {
    groups = DigitGroups(text);
  }
  if (groups.size() < 2 || groups.size() > 3) return {};
  // What the box doesn't show, such as the seconds of "HH:mm", is not kept.
  for (int index = count; index < static_cast<int>(groups.size()); ++index) {
    if (groups[index].size() > 2) return {};
  }
  std::vector<QString> digits(groups.begin(), groups.begin() + std::min<int>(count, groups.size()));
  digits.resize(count);
  return Compose(StartingValue(), digits);
}

template <class TBase>
QDateTime TSectionEdit<TBase>::Compose(const QDateTime& base, const std::vector<QString>& digits) const {
  int year = base.date().year(), month = base.date().month(), day = base.date().day();
  int hour = base.time().hour(), minute = base.time().minute(), second = base.time().second();
  int msec = base.time().msec();
  for (int index = 0; index < static_cast<int>(digits.size()); ++index) {
    const QString& group = digits[index];
    if (group.isEmpty()) continue;
    const int width = SectionWidth(index);
    const QDateTimeEdit::Section section = this->sectionAt(index);
    // A year of four digits is written whole, rather than taken for one of the first centuries.
    if (group.size() > width || (section == QDateTimeEdit::YearSection && width == 4 && group.size() != 4)) return {};
    const int number = group.toInt();
    switch (section) {
      case QDateTimeEdit::YearSection: year = width == 4 ? number : year / 100 * 100 + number; break;
      case QDateTimeEdit::MonthSection: month = number; break;
      case QDateTimeEdit::DaySection: day = number; break;
      case QDateTimeEdit::HourSection: hour = number; break;
      case QDateTimeEdit::MinuteSection: minute = number; break;
      case QDateTimeEdit::SecondSection: second = number; break;
      case QDateTimeEdit::MSecSection: msec = number; break;
      default: return {};
    }
  }
  if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second, msec)) return {};
  const QDateTime value = At(QDate(year, month, day), QTime(hour, minute, second, msec));
  if (value < this->minimumDateTime() || value > this->maximumDateTime()) return {};
  return value;
}

template <class TBase>
bool TSectionEdit<TBase>::FinishTyping() {
  if (!fTyping) return true;
  const TTyping typing = *std::exchange(fTyping, std::nullopt);
  const QDateTime value = Compose(typing.Base, typing.Digits);
  if (value.isValid()) {
    if (value != this->dateTime()) this->setDateTime(value);
    return true;
  }
  this->setDateTime(typing.Before);
  this->selectAll();
  fRefused = true;
  ShowRefusal();
  return false;
}

template <class TBase>
void TSectionEdit<TBase>::ShowRefusal() {
  TInputNote::Of(this).Show(Takes());
}

template <class TBase>
QString TSectionEdit<TBase>::Takes() const {
  const QString format = this->displayFormat();
  const QString name = FieldName(this);
  if constexpr (std::is_base_of_v<QTimeEdit, TBase>) {
    const QString example = QTime(14, 40).toString(format);
    return name.isEmpty() ? TimeTakes(example) : NamedTimeTakes(name, example);
  } else {
    // A day after the twelfth, so that the example tells the day from the month.
    const QString example = QDate(this->date().year(), 12, 31).toString(format);
    return name.isEmpty() ? DateTakes(example) : NamedDateTakes(name, example);
  }
}

/// Qt refuses a digit typed over a selection that spans sections, or into a section that is full.
template <class TBase>
void TSectionEdit<TBase>::SelectTypedSection() {
  QLineEdit* line = this->lineEdit();
  const std::vector<TSection> sections = Sections();
  // A time typed over the whole text starts at its first section, wherever the caret of the selection stood, as it
  // does after the mouse selected the text.
  if (line->hasSelectedText() && line->selectedText() == line->text()) {
    this->setDateTime(StartingValue());
    if (sections.empty()) return;
    this->setCurrentSectionIndex(0);
    line->setSelection(sections.front().Start, sections.front().End - sections.front().Start);
    return;
  }
  const bool selected = line->hasSelectedText();
  const int from = selected ? line->selectionStart() : line->cursorPosition();
  const int to = selected ? line->selectionEnd() : from;
  for (int index = 0; index < static_cast<int>(sections.size()); ++index) {
    const auto [start, end] = sections[index];
    if (end < from) continue;
    const bool within = from >= start && to <= end;
    const bool full = !selected && end - start >= SectionWidth(index);
    if (!within || full) {
      this->setCurrentSectionIndex(index);
      line->setSelection(start, end - start);
    }
    return;
  }
}

/// Qt moves on only for the separator that the format writes after the section, so that one is typed for any other.
template <class TBase>
bool TSectionEdit<TBase>::MoveToNextSection() {
  const std::vector<TSection> sections = Sections();
  const int next = this->currentSectionIndex() + 1;
  if (next <= 0 || next >= static_cast<int>(sections.size())) return false;
  const int end = sections[next - 1].End;
  QKeyEvent separator(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                      this->lineEdit()->text().mid(end, sections[next].Start - end));
  TBase::keyPressEvent(&separator);
  return true;
}

/// Qt would insert a whole value pasted into the section at the caret, which it never fits, and fit a day to the month
/// where the whole text was selected; the digits of a section go in as typed.
template <class TBase>
void TSectionEdit<TBase>::Paste() {
  fMovedOn = fFilledLast = fBeyondLast = false;
  fRefused = false;
  fTyping.reset();
  const QString pasted = QGuiApplication::clipboard()->text().trimmed();
  if (pasted.isEmpty()) return;
  if (const QDateTime value = ReadWhole(pasted); value.isValid()) {
    this->setDateTime(value);
    this->selectAll();
    return;
  }
  const int section = this->currentSectionIndex();
  const bool digits = std::all_of(pasted.begin(), pasted.end(), [](QChar character) { return character.isDigit(); });
  if (!digits || section < 0 || pasted.size() > SectionWidth(section)) return ShowRefusal();
  for (const QChar digit : pasted) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, digit);
    keyPressEvent(&key);
  }
}

template class TSectionEdit<QTimeEdit>;
template class TSectionEdit<QDateEdit>;

}  // namespace salvent
