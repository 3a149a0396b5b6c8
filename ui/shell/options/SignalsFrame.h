#pragma once

#include <deque>
#include <vector>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

#include "settings/profile/SignalSettings.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/controls/edits/SpinEdit.h"
#include "ui/controls/edits/TimeEdit.h"
#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

/// Copies of the profile's visible signals, which the preferences edit and write back on OK.
class TEventList {
public:
  /// Copies every visible signal of the settings, in their order.
  void Load(TSignalSettings& settings);
  /// Writes every copy back into its original.
  void Save() const;
  void Clear();

  int Count() const { return static_cast<int>(fEvents.size()); }
  TSignalItemSettings& GetEvent(int index) { return fEvents[index]; }

private:
  std::deque<TSignalItemSettings> fEvents;
  std::vector<TSignalItemSettings*> fOriginEvents;
};

/// The preferences' page of signals and sounds: whether an urgent message interrupts, which tables signal and when they
/// remind again, and the sound and the taskbar flash that come with a signal.
class TfrSetupSignals : public TfrBase {
  Q_OBJECT

public:
  explicit TfrSetupSignals(QWidget* owner = nullptr);
  ~TfrSetupSignals() override;

  void Init();
  void Save();

  /// "After 17:00 every 15 min.", or "No".
  QString RepeatText(const TSignalItemSettings& signal) const;
  /// Puts the name into the sound edit, the standard sound's text for none, and silences the sound played.
  void SetSoundName(const QString& fileName);
  void StopSound();
  /// The file that the sound edit shows; empty for the standard sound.
  QString SoundName() const;

  QCheckBox* const ShowUrgentMessages = Add<QCheckBox>("ShowUrgentMessages", "&Interrupt when urgent message received");
  QGroupBox* const gbEvents = Add<QGroupBox>("gbEvents", "Signals");
  QTreeWidget* const lvEvents = Add<QTreeWidget>("lvEvents");
  QCheckBox* const cbRemind = Add<QCheckBox>("cbRemind", "&Repeat after");
  TTimeEdit* const edStartup = Add<TTimeEdit>("edStartup");
  QLabel* const lbInterval = Add<QLabel>("lbInterval", "e&very");
  TKelmaSpinEdit* const seInterval = Add<TKelmaSpinEdit>("seInterval");
  QLabel* const lbIntervalUnit = Add<QLabel>("lbIntervalUnit", "min.");
  QGroupBox* const gbSounds = Add<QGroupBox>("gbSounds", "Sounds");
  QCheckBox* const SignalSoundOn = Add<QCheckBox>("SignalSoundOn", "Enable &sounds");
  QLineEdit* const SoundFileName = Add<QLineEdit>("SoundFileName");
  QToolButton* const BrowseSound = Add<QToolButton>("BrowseSound");
  QToolButton* const StandardSound = Add<QToolButton>("StandardSound");
  QToolButton* const PlaySound = Add<QToolButton>("PlaySound");
  QCheckBox* const SignalTaskButton =
      Add<QCheckBox>("SignalTaskButton", "&Flash application button on the taskbar when application is inactive");
  QCheckBox* const RepeatSignalsOnReconnect =
      Add<QCheckBox>("RepeatSignalsOnReconnect", "Repeat signals when re&connected");
  TKelmaOpenDialog* const OpenWavDialog = Add<TKelmaOpenDialog>("OpenWavDialog");

  QString sRepeatEventPrompt;
  QString sNoRepeatPrompt;

protected:
  void UpdateActions() override;

private:
  TSignalItemSettings* Chosen();
  void ShowEvent();
  void EventEdited();
  void FillEvents();

  TEventList fEventList;
  /// The text that stands for the standard sound, as the edit shows it.
  QString fStandardSoundStr;
  bool fSoundModified = false;
  bool fShowing = false;
};

}  // namespace salvent
