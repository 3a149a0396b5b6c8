#include "ui/transactions/dialogs/IpAddrRangeDialog.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QValidator>

#include "foundation/translation/Texts.h"
#include "foundation/utils/Utils.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/toolkit/helpers/InputNote.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

constexpr int MaxAddressLength = 15;

constexpr TText AddressNote{"IpAddrRange", "AddressNote",
                            "%s takes an address of four numbers from 0 to 255 between dots, such as 127.0.0.1"};

bool AddressCharacter(QChar character) {
  return character == u'.' || (character >= u'0' && character <= u'9');
}

/// Whether typing on can still make the text an address: digits and dots, no more than four groups, none above 255.
bool MayBecomeIPv4(const QString& text) {
  const QStringList groups = text.split(u'.');
  return std::ranges::all_of(text, AddressCharacter) && groups.size() <= 4 &&
         std::ranges::all_of(groups, [](const QString& group) { return group.toInt() <= 255; });
}

/// Takes an address pasted or dropped with blanks around it without them. Any other text stays as it came, for the box
/// to refuse in red, rather than be lost without a word; the keys of other characters are lost before they reach it.
class TAddressValidator : public QValidator {
public:
  using QValidator::QValidator;

  State validate(QString& text, int& caret) const override {
    const QString bare = text.trimmed();
    if (bare != text && std::ranges::all_of(bare, AddressCharacter)) {
      const auto leading = static_cast<int>(text.indexOf(bare));
      caret = std::clamp(caret - leading, 0, static_cast<int>(bare.size()));
      text = bare;
    }
    return Acceptable;
  }
};

/// Where the box keeps whether the user has left it, so that an address not yet whole is one no more.
constexpr char LeftAddress[] = "LeftAddress";

}  // namespace

bool IsValidIPv4(const QString& text) {
  int dots = 0;
  int group = 0;
  for (const QChar c : text) {
    if (c == u'.') {
      ++dots;
      group = 0;
    } else if (c.isDigit() && c.unicode() < 128) {
      group = group * 10 + c.digitValue();
      if (group > 255) return false;
    } else {
      return false;
    }
  }
  return dots == 3;
}

QString NormalizeIPv4(const QString& text) {
  QString result;
  bool zeros = true;
  for (const QChar c : text) {
    if (c == u'.') {
      if (zeros) result += u'0';
      result += c;
      zeros = true;
    } else if (c == u'0' && zeros) {
      continue;
    } else {
      result += c;
      zeros = false;
    }
  }
  if (zeros && !text.isEmpty()) result += u'0';
  return result;
}

TdlgIpAddrRange::TdlgIpAddrRange(QObject* owner) : TdlgBaseOkCancel(owner) {
  SetCaption("Add Network Addresses|Modify Network Addresses");
  for (QLineEdit* edit : {edFrom, edTo}) {
    TTextLimit::Set(edit, MaxAddressLength);
    // Digits and dots only; the check of the groups waits for the whole address.
    edit->setValidator(new TAddressValidator(edit));
    edit->installEventFilter(this);
  }
  On(edFrom, &QLineEdit::textChanged, [this](const QString& from) {
    if (fToCopied) edTo->setText(from);
  });
  for (QLineEdit* edit : {edFrom, edTo}) {
    // A text typed tells what the box takes; one given, such as To's copy of From, only turns red.
    On(edit, &QLineEdit::textEdited, [edit] { CheckAddress(edit, true); });
    On(edit, &QLineEdit::textChanged, [edit] { CheckAddress(edit, false); });
  }
  On(edTo, &QLineEdit::textEdited, [this] { fToCopied = false; });
  SetLayout(Column{Field(IpFrom, Width(edFrom, 16)), Field(IpTo, Width(edTo, 16)), ExternalIP, Buttons{Ok, Cancel}});
}

void TdlgIpAddrRange::DoShow() {
  if (fCaptions.isEmpty()) fCaptions = Caption();
  SetCaption(ExtractStrHalf(fCaptions, fModify));
  TdlgBaseOkCancel::DoShow();
}

void TdlgIpAddrRange::CheckAddress(QLineEdit* edit, bool typed) {
  // A text longer than the box takes is its limit's to refuse.
  if (TTextLimit::Exceeded(edit)) return;
  const QString text = edit->text();
  const bool left = edit->property(LeftAddress).toBool();
  const bool refused = !MayBecomeIPv4(text) || (left && !text.isEmpty() && !IsValidIPv4(text));
  ShowRefused(edit, refused);
  const QString note = AddressNote(FieldName(edit));
  if (refused && typed) {
    TInputNote::Of(edit).Show(note);
  } else if (!refused) {
    TInputNote::Of(edit).Hide(note);
  }
}

bool TdlgIpAddrRange::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit && event->type() == QEvent::KeyPress) {
    // A key of any character but a digit or a dot is lost, and the note says what the box takes; a command, such as
    // Ctrl+V, goes on.
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const QString typed = key->text();
    const bool printable = !typed.isEmpty() && std::ranges::all_of(typed, [](QChar c) { return c.isPrint(); });
    if (!command && printable && !std::ranges::all_of(typed, AddressCharacter)) {
      QApplication::beep();
      TInputNote::Of(edit).Show(AddressNote(FieldName(edit)));
      return true;
    }
  }
  if (edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    edit->setProperty(LeftAddress, event->type() == QEvent::FocusOut);
    if (event->type() == QEvent::FocusOut) edit->setText(NormalizeIPv4(edit->text()));
    CheckAddress(edit, false);
  }
  if (edit == edTo && event->type() == QEvent::FocusIn) {
    ToEntered();
    fSelectOnRelease = fToCopied && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
  }
  if (edit == edTo && event->type() == QEvent::MouseButtonRelease && std::exchange(fSelectOnRelease, false)) {
    edTo->selectAll();
  }
  return TdlgBaseOkCancel::eventFilter(watched, event);
}

bool TdlgIpAddrRange::KeyDown(const TKeyStroke& stroke) {
  return EnterGoesToRefusal(this, stroke) || EnterGoesToEmptyBox(this, stroke, edFrom) ||
         TdlgBaseOkCancel::KeyDown(stroke);
}

void TdlgIpAddrRange::ToEntered() {
  if (edTo->text().isEmpty() && IsValidIPv4(edFrom->text())) {
    edTo->setText(edFrom->text());
    fToCopied = true;
  }
  if (fToCopied) edTo->selectAll();
}

void TdlgIpAddrRange::UpdateActions() {
  TdlgBaseOkCancel::UpdateActions();
  const bool from = !edFrom->text().isEmpty() && IsValidIPv4(edFrom->text());
  Ok->setEnabled(from && (edTo->text().isEmpty() || IsValidIPv4(edTo->text())) && !FindRefusedBox(this));
}

bool TdlgIpAddrRange::CloseQuery() {
  if (ModalResult() == mrOk) {
    edFrom->setText(NormalizeIPv4(edFrom->text()));
    edTo->setText(NormalizeIPv4(edTo->text()));
    ToEntered();
  }
  return TdlgBaseOkCancel::CloseQuery();
}

}  // namespace salvent
