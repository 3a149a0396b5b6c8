#pragma once

#include <deque>

#include <QString>
#include <QTime>

#include "foundation/xml/XmlObjects.h"
#include "platform/FlagSet.h"
#include "store/criteria/VynParams.h"

namespace salvent {

enum class TSignalItemOption { sioEditable };
using enum TSignalItemOption;

/// The settings of one kind of signal.
struct TSignalItemSettings {
  TSignalItemSettings(QString name, QString caption, QString hint = {});

  /// Copies the settings, but not the name, the caption or the hint.
  void Assign(const TSignalItemSettings& source);
  void Reset();
  void Load(const TXmlNode& node);
  void Save(const TXmlNode& node) const;

  const QString Name;  ///< Also the name of its element.
  const QString Caption;
  const QString Hint;
  FlagSet<TSignalItemOption> Options = sioEditable;
  bool Visible = true;
  bool Enabled = true;
  bool Remind = false;
  QTime Startup{17, 0};  ///< When the first reminder is due.
  int Interval = 900;    ///< Between reminders, in seconds.
};

/// How the user is told of events, and of which.
class TSignalSettings {
public:
  TSignalSettings();

  /// Declares a signal, which keeps its address. Do so before the profile loads.
  TSignalItemSettings& AddSignal(const QString& name, const QString& caption, const QString& hint = {});
  std::deque<TSignalItemSettings>& Signals() { return fSignals; }
  /// The signal of received messages.
  TSignalItemSettings& SignalBCMsgs() { return fSignals.front(); }

  void Reset();
  void Load(const TXmlNode& node);
  void Save(const TXmlNode& node);

  bool SoundOn = true;
  bool FlashOn = true;
  bool Replay = false;  ///< Signal the events of cached rows at start too.
  QString SoundWav;     ///< Empty for the standard sound.
  TVynParams Params;

private:
  TPublished Published();

  std::deque<TSignalItemSettings> fSignals;
};

}  // namespace salvent
