#include "tools/viewers/MessageViewer.h"

#include <QApplication>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "store/criteria/VynParams.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/toolkit/actions/Action.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/images/ImageIndex.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {

namespace {

constexpr int MaxParts = 99;
const QString SystemSender = "System";
constexpr TText SentTime{"ViewMessage", "SentTimePrompt", "Sent:"};
constexpr TText ToAll{"ViewMessage", "ToAllPrompt", "All"};
constexpr TText ToExchange{"ViewMessage", "ToExchangePrompt", "%1 firms"};

TdlgViewMessage* gInstance = nullptr;

const TVynColumn* ColumnOf(const TVynRecord* row, QAnyStringView name) {
  return row && row->Table() ? row->Table()->Columns().GetName(name) : nullptr;
}

QString TextOf(const TVynRecord* row, QAnyStringView name) {
  const TVynColumn* column = ColumnOf(row, name);
  return column ? row->AsString(column) : QString();
}

TMessageSlice SliceOf(const TVynRecord* row) {
  return TMessageSlice(TextOf(row, "MSGTEXT"));
}

/// What tells the parts of one message from those of another.
QString MessageKey(const TVynRecord* row) {
  return TextOf(row, "FROMUSER") + TextOf(row, "TOUSER") + TextOf(row, "TOFIRM") + TextOf(row, "TOEXCHANGE");
}

}  // namespace

// Parts.

TMessageSlice::TMessageSlice(const QString& text) : Text(text) {
  if (!text.startsWith(u'[')) return;
  const qsizetype close = text.indexOf(u']');
  if (close < 4) return;
  const QStringList numbers = text.mid(1, close - 1).split(u'/');
  if (numbers.size() != 2) return;
  bool partOk = false;
  bool countOk = false;
  const int part = numbers[0].toInt(&partOk);
  const int count = numbers[1].toInt(&countOk);
  if (!partOk || !countOk || part < 1 || part > count || count > MaxParts) return;
  Index = part - 1;
  Count = count;
  Text = text.mid(close + 1);
}

bool IsBroadcastMessage(const TVynRecord* row) {
  if (!row || !row->Table()) return true;
  for (const char* name : {"TOUSER", "TOFIRM"})
    if (!TextOf(row, name).trimmed().isEmpty()) return false;
  return true;
}

bool IsMultiPartMessage(const TVynRecord* row) {
  return SliceOf(row).Count > 1;
}

bool IsMultiPartMessageContinuation(const TVynRecord* row) {
  const TMessageSlice slice = SliceOf(row);
  return slice.Count >= 2 && slice.Index > 0;
}

bool IsMessageFirstPart(const TVynRecord* row) {
  return SliceOf(row).Index == 0;
}

// Joining.

QString TMessageAggregator::FormatTime(const TVynRecord* row) {
  const TVynColumn* column = ColumnOf(row, "MSGTIME");
  return column ? row->Format(column) : QString();
}

void TMessageAggregator::ForOthers(const TVynView* source, TVynRecord* focus, const TMessageSlice& slice,
                                   const TVisit& visit) {
  if (!source || slice.Count <= 1) return;
  const TVynViewRecords& records = source->Records();
  const QString key = MessageKey(focus);
  const int position = source->IndexOf(focus);
  if (position < 0) return;
  const auto matches = [&](TVynRecord* row, int expected, TMessageSlice& found) {
    if (MessageKey(row) != key) return false;
    found = SliceOf(row);
    return found.Index == expected && found.Count == slice.Count;
  };
  TMessageSlice found(QString{});
  for (int i = position - 1, expected = slice.Index - 1; i >= 0 && expected >= 0; --i)
    if (matches(records[i], expected, found)) {
      visit(i, records[i], found);
      --expected;
    }
  for (int i = position + 1, expected = slice.Index + 1; i < records.Count() && expected < slice.Count; ++i)
    if (matches(records[i], expected, found)) {
      visit(i, records[i], found);
      ++expected;
    }
}

void TMessageAggregator::SetCurrent(const TVynView* source, TVynRecord* row) {
  fCurrent = row;
  fText.clear();
  fTime.clear();
  fCorrect = false;
  if (!row) return;
  const TMessageSlice slice = SliceOf(row);
  fText = slice.Text;
  fTime = FormatTime(row);
  fCorrect = slice.Index == 0;
  ForOthers(source, row, slice, [&](int, TVynRecord* part, const TMessageSlice& found) {
    if (found.Index == 0) {
      fCorrect = true;
      fTime = FormatTime(part);
    }
    fText = found.Index < slice.Index ? found.Text + fText : fText + found.Text;
  });
}

void TMessageAggregator::MarkOneRow(TVynRecord* row) {
  row->SetRowFlags(row->RowFlags() - rfHighlight);
}

void TMessageAggregator::MarkAsRead(const TVynView* source, TVynRecord* row) const {
  if (!row) return;
  MarkOneRow(row);
  ForOthers(source, row, SliceOf(row), [](int, TVynRecord* part, const TMessageSlice&) { MarkOneRow(part); });
}

// The viewer.

TdlgViewMessage::TdlgViewMessage(QObject* owner) : TdlgViewRecord(owner) {
  setObjectName("dlgViewMessage");
  SetCaption("Message");
  SentTimePrompt = SentTime();
  ToAllPrompt = ToAll();
  ToExchangePrompt = ToExchange();
  MailImage->setPixmap(Images().Icon(imgMessages).pixmap(48, 48));
  MailImage->setFixedSize(48, 48);
  Urgency->setPixmap(RenderImages().Icon(riUrgent).pixmap(32, 32));
  Urgency->setFixedSize(32, 32);
  Urgency->hide();
  SetBoldValues({laSender, laReader, laTime});
  Memo->setReadOnly(true);
  Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  WhenClicked(WordWrap, [this] {
    Memo->setLineWrapMode(WordWrap->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  });
  WhenClicked(Reply, [this] { SendWith("TOUSER", TextOf(CurrentRow(), "FROMUSER")); });
  WhenClicked(Forward, [this] { SendWith("MESSAGE", fAggregator.Text()); });

  SetContent(Column{Row{MailImage, Grid{{Sender, laSender}, {Reader, laReader}, {Time, laTime}}, Stretch(), Urgency},
                    Grow(MinSize(Memo, 60, 14)), WordWrap},
             {Reply, Forward});
  resize(612, 444);
  gInstance = this;
}

TdlgViewMessage::~TdlgViewMessage() {
  if (gInstance == this) gInstance = nullptr;
}

TdlgViewMessage* TdlgViewMessage::Existing() {
  return gInstance;
}

TdlgViewMessage* TdlgViewMessage::Instance() {
  if (!gInstance) {
    QObject* owner = MainForm();
    Create<TdlgViewMessage>(owner);
  }
  return gInstance;
}

void TdlgViewMessage::FormCreate() {
  TdlgViewRecord::FormCreate();
  WordWrap->setChecked(Memo->lineWrapMode() != QPlainTextEdit::NoWrap);
  fRecvTimePrompt = Time->text();
}

int TdlgViewMessage::GetNextIndex(int current) const {
  const TVynView* view = GetSourceView();
  const int count = view ? view->Records().Count() : 0;
  int next = current + 1;
  while (next < count && !IsMessageFirstPart(view->Records()[next])) ++next;
  return next;
}

int TdlgViewMessage::GetPrevIndex(int current) const {
  const TVynView* view = GetSourceView();
  int previous = current - 1;
  while (view && previous >= 0 && !IsMessageFirstPart(view->Records()[previous])) --previous;
  return previous;
}

QString TdlgViewMessage::GetTarget(const TVynRecord* row) const {
  for (const char* name : {"TOUSER", "TOFIRM", "TOEXCHANGE"}) {
    const TVynColumn* column = ColumnOf(row, name);
    if (!column || row->AsString(column).trimmed().isEmpty()) continue;
    const QString target = row->Format(column);
    return QLatin1StringView(name) == "TOEXCHANGE" ? ToExchangePrompt.arg(target) : target;
  }
  return ToAllPrompt;
}

void TdlgViewMessage::UpdateContents() {
  TVynRecord* row = CurrentRow();
  fAggregator.SetCurrent(GetSourceView(), row);
  if (!row) {
    for (QLabel* value : {laSender, laReader, laTime}) value->clear();
    Memo->clear();
    Urgency->hide();
    Reply->setEnabled(false);
  } else {
    const QString sender = TextOf(row, "FROMUSER");
    const TVynColumn* from = ColumnOf(row, "FROMUSER");
    laSender->setText(from ? row->Format(from) : QString());
    laReader->setText(GetTarget(row));
    Time->setVisible(!fAggregator.Time().isEmpty());
    laTime->setText(fAggregator.Time());
    Memo->setPlainText(fAggregator.Text());
    const TVynColumn* urgency = ColumnOf(row, "URGENCY");
    Urgency->setVisible(urgency && row->Format(urgency) == "U");
    const QString self = HasShellServices() ? ShellServices().UlmarManager().UserID() : QString();
    const bool canReply = sender != self && sender != SystemSender && !IsBroadcastMessage(row);
    Reply->setEnabled(canReply);
    Time->setText(canReply ? fRecvTimePrompt : SentTimePrompt);
  }
  TdlgViewRecord::UpdateContents();
}

void TdlgViewMessage::MarkAsRead(TVynRecord* row) {
  fAggregator.MarkAsRead(GetSourceView(), row);
}

void TdlgViewMessage::SendWith(const char* name, const QString& value) {
  if (!HasShellServices() || !CurrentRow()) return;
  TVynParams params;
  params.Put(name, value);
  ShellServices().SendBCMessage(&params);
}

void TdlgViewMessage::DoShow() {
  TdlgViewRecord::DoShow();
  if (HasShellServices())
    if (TAction* view = ShellServices().FindAction("MessageView")) view->setEnabled(false);
}

void TdlgViewMessage::DoHide() {
  if (HasShellServices())
    if (TAction* view = ShellServices().FindAction("MessageView")) view->setEnabled(true);
  TdlgViewRecord::DoHide();
}

bool TdlgViewMessage::KeyDown(const TKeyStroke& stroke) {
  if (stroke.Is(Qt::Key_Escape) && Memo->hasFocus()) {
    SetModalResult(mrCancel);
    return true;
  }
  return TdlgViewRecord::KeyDown(stroke);
}

}  // namespace salvent
