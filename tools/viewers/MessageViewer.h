#pragma once

#include <functional>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "tools/viewers/RecordViewer.h"

namespace salvent {

/// One part of a text message. A message too long for one record goes as parts whose texts start with "[i/n]".
struct TMessageSlice {
  explicit TMessageSlice(const QString& text);

  int Index = 0;  ///< The part's number, from 0.
  int Count = 1;  ///< How many parts the message has.
  QString Text;   ///< The text without its part header.
};

/// Whether the message goes to everybody or to an exchange's firms, rather than to one user or firm.
bool IsBroadcastMessage(const TVynRecord* row);
bool IsMultiPartMessage(const TVynRecord* row);
bool IsMultiPartMessageContinuation(const TVynRecord* row);
/// Also true of a message that isn't split.
bool IsMessageFirstPart(const TVynRecord* row);

/// Finds the other parts of a split message around it in a view, joins their texts and marks them all read.
class TMessageAggregator {
public:
  using TVisit = std::function<void(int index, TVynRecord* row, const TMessageSlice& slice)>;

  void SetCurrent(const TVynView* source, TVynRecord* row);
  void MarkAsRead(const TVynView* source, TVynRecord* row) const;

  const QString& Text() const { return fText; }
  const QString& Time() const { return fTime; }
  /// Whether the joined parts hold the first one.
  bool Correct() const { return fCorrect; }

private:
  static QString FormatTime(const TVynRecord* row);
  static void ForOthers(const TVynView* source, TVynRecord* focus, const TMessageSlice& slice, const TVisit& visit);
  static void MarkOneRow(TVynRecord* row);

  TVynRecord* fCurrent = nullptr;
  QString fText;
  QString fTime;
  bool fCorrect = false;
};

/// Shows one text message: who sent it to whom and when, marked when urgent, with the parts of a split message
/// joined. Back and Next step from message to message. The user can answer the sender or pass the text on.
class TdlgViewMessage : public TdlgViewRecord {
  Q_OBJECT

public:
  explicit TdlgViewMessage(QObject* owner = nullptr);
  ~TdlgViewMessage() override;

  /// The one viewer, made when first needed; every close frees it.
  static TdlgViewMessage* Instance();
  static TdlgViewMessage* Existing();

  QString SentTimePrompt = "Sent:";
  QString ToAllPrompt = "All";
  QString ToExchangePrompt = "%1 firms";

protected:
  int GetNextIndex(int current) const override;
  int GetPrevIndex(int current) const override;
  void UpdateContents() override;
  void MarkAsRead(TVynRecord* row) override;
  void FormCreate() override;
  void DoShow() override;
  void DoHide() override;
  bool KeyDown(const TKeyStroke& stroke) override;

private:
  QString GetTarget(const TVynRecord* row) const;
  void SendWith(const char* name, const QString& value);

  QLabel* MailImage = Add<QLabel>("MailImage");
  QLabel* Sender = Add<QLabel>("Sender", "From:");
  QLabel* Reader = Add<QLabel>("Reader", "To:");
  QLabel* Time = Add<QLabel>("Time", "Received:");
  QLabel* laSender = Add<QLabel>("laSender");
  QLabel* laReader = Add<QLabel>("laReader");
  QLabel* laTime = Add<QLabel>("laTime");
  QLabel* Urgency = Add<QLabel>("Urgency");
  QPlainTextEdit* Memo = Add<QPlainTextEdit>("Memo");
  QCheckBox* WordWrap = Add<QCheckBox>("WordWrap", "Wrap words");
  QPushButton* Reply = AddButton("Reply", "&Reply");
  QPushButton* Forward = AddButton("Forward", "&Forward");

  TMessageAggregator fAggregator;
  QString fRecvTimePrompt;
};

}  // namespace salvent
