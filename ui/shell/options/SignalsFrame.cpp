#include "ui/shell/options/SignalsFrame.h"

#include <QHeaderView>

#include "foundation/translation/Texts.h"
#include "platform/Format.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "tools/signals/SignalOutput.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/toolkit/images/ImageList.h"
#include "ui/toolkit/layout/Layout.h"

namespace salvent {
namespace {

constexpr char Section[] = "SetupSignals";
constexpr TText SignalColumn{Section, "SignalColumn", "Signal"};
constexpr TText RepeatColumn{Section, "RepeatColumn", "Repeat"};
constexpr TText StandardSoundText{Section, "StandardSoundText", "< Standard >"};
constexpr TText RepeatEventPrompt{Section, "RepeatEventPrompt", "After %s every %d min."};
constexpr TText NoRepeatPrompt{Section, "NoRepeatPrompt", "No"};

constexpr int SecsPerMinute = 60;
/// A day of minutes: the longest wait between two reminders.
constexpr int MaxIntervalMinutes = 24 * 60;

}  // namespace

// TEventList

void TEventList::Load(TSignalSettings& settings) {
  Clear();
  for (TSignalItemSettings& signal : settings.Signals()) {
    if (!signal.Visible) continue;
    TSignalItemSettings& copy = fEvents.emplace_back(signal.Name, signal.Caption, signal.Hint);
    copy.Assign(signal);
    fOriginEvents.push_back(&signal);
  }
}

void TEventList::Save() const {
  for (std::size_t index = 0; index < fEvents.size(); ++index) fOriginEvents[index]->Assign(fEvents[index]);
}

void TEventList::Clear() {
  fEvents.clear();
  fOriginEvents.clear();
}

// TfrSetupSignals

TfrSetupSignals::TfrSetupSignals(QWidget* owner) : TfrBase(owner) {
  sRepeatEventPrompt = RepeatEventPrompt();
  sNoRepeatPrompt = NoRepeatPrompt();
  fStandardSoundStr = StandardSoundText();
  lvEvents->setHeaderLabels({SignalColumn(), RepeatColumn()});
  lvEvents->setRootIsDecorated(false);
  lvEvents->setUniformRowHeights(true);
  lvEvents->header()->setStretchLastSection(true);
  edStartup->setDisplayFormat("HH:mm");
  seInterval->setRange(1, MaxIntervalMinutes);
  lbInterval->setBuddy(seInterval);
  SoundFileName->setReadOnly(true);
  SoundFileName->setText(fStandardSoundStr);
  // The buttons show the pictures of their texts.
  BrowseSound->setText("...");
  BrowseSound->setIcon(Images().Icon(imgOpen));
  BrowseSound->setToolTip("Choose special sound");
  StandardSound->setText("X");
  StandardSound->setIcon(Images().Icon(imgDelete));
  StandardSound->setToolTip("Standard sound");
  PlaySound->setText(">");
  PlaySound->setIcon(Images().Icon(imgPlay));
  PlaySound->setToolTip("Play sound");
  OpenWavDialog->DefaultExt = "wav";
  OpenWavDialog->Filter = "Sound files (*.wav)|*.wav";
  OpenWavDialog->Title = "Open Sound File";

  const int indent = ControlSpacing * 2;
  SetLayout(Column{
      ShowUrgentMessages, Space(),
      Grow(Inside(gbEvents,
                  Column{Grow(MinSize(lvEvents, 40, 5)), Row{cbRemind, Width(edStartup, 7), lbInterval,
                                                             Width(seInterval, 6), lbIntervalUnit, Stretch()}},
                  indent)),
      Space(),
      Inside(
          gbSounds,
          Column{SignalSoundOn, Indent(Row{Grow(MinWidth(SoundFileName, 24)), BrowseSound, StandardSound, PlaySound})},
          indent),
      SignalTaskButton, RepeatSignalsOnReconnect});

  connect(lvEvents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem*, QTreeWidgetItem* before) {
    // A starting time or an interval that its box refuses stays with its signal until it is corrected, rather than
    // give way to the next signal's.
    QWidget* refused = edStartup->Refused()    ? static_cast<QWidget*>(edStartup)
                       : seInterval->Refused() ? seInterval
                                               : nullptr;
    if (before && refused) {
      const QSignalBlocker quiet(lvEvents);
      lvEvents->setCurrentItem(before);
      PointAtRefusal(refused);
      return;
    }
    ShowEvent();
  });
  connect(lvEvents, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row) {
    if (fShowing) return;
    const int index = lvEvents->indexOfTopLevelItem(row);
    if (index >= 0) fEventList.GetEvent(index).Enabled = row->checkState(0) == Qt::Checked;
  });
  connect(cbRemind, &QCheckBox::toggled, this, [this] { EventEdited(); });
  connect(edStartup, &QTimeEdit::timeChanged, this, [this] { EventEdited(); });
  connect(seInterval, &QSpinBox::valueChanged, this, [this] { EventEdited(); });
  connect(BrowseSound, &QToolButton::clicked, this, [this] {
    OpenWavDialog->FileName = SoundName();
    if (OpenWavDialog->Execute()) SetSoundName(OpenWavDialog->FileName);
  });
  connect(StandardSound, &QToolButton::clicked, this, [this] { SetSoundName(fStandardSoundStr); });
  connect(PlaySound, &QToolButton::clicked, this, [this] {
    fSoundModified = true;
    SignalOutput().PlaySound(SoundName());
  });
  RegisterAsActionClient();
}

TfrSetupSignals::~TfrSetupSignals() {
  UnregisterAsActionClient();
  if (fSoundModified) StopSound();
}

void TfrSetupSignals::Init() {
  TTEProfile& profile = Settings().Profile();
  const TSignalSettings& signals = profile.SignalSettings;
  ShowUrgentMessages->setChecked(profile.ShowUrgentMessages);
  SignalSoundOn->setChecked(signals.SoundOn);
  SoundFileName->setText(signals.SoundWav.isEmpty() ? fStandardSoundStr : signals.SoundWav);
  SignalTaskButton->setChecked(signals.FlashOn);
  RepeatSignalsOnReconnect->setChecked(signals.Replay);
  fEventList.Load(profile.SignalSettings);
  FillEvents();
}

void TfrSetupSignals::Save() {
  TTEProfile& profile = Settings().Profile();
  TSignalSettings& signals = profile.SignalSettings;
  profile.ShowUrgentMessages = ShowUrgentMessages->isChecked();
  signals.SoundOn = SignalSoundOn->isChecked();
  signals.SoundWav = SoundName();
  signals.FlashOn = SignalTaskButton->isChecked();
  signals.Replay = RepeatSignalsOnReconnect->isChecked();
  fEventList.Save();
}

QString TfrSetupSignals::RepeatText(const TSignalItemSettings& signal) const {
  if (!signal.Remind) return sNoRepeatPrompt;
  return Format(sRepeatEventPrompt, signal.Startup.toString("HH:mm"), signal.Interval / SecsPerMinute);
}

void TfrSetupSignals::SetSoundName(const QString& fileName) {
  if (SoundFileName->text() == fileName) return;
  fSoundModified = true;
  SoundFileName->setText(fileName);
  StopSound();
}

void TfrSetupSignals::StopSound() {
  SignalOutput().StopSound();
}

QString TfrSetupSignals::SoundName() const {
  return SoundFileName->text() == fStandardSoundStr ? QString() : SoundFileName->text();
}

void TfrSetupSignals::FillEvents() {
  fShowing = true;
  lvEvents->clear();
  for (int index = 0; index < fEventList.Count(); ++index) {
    const TSignalItemSettings& signal = fEventList.GetEvent(index);
    auto* row = new QTreeWidgetItem(lvEvents, {signal.Caption, RepeatText(signal)});
    row->setToolTip(0, signal.Hint);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, signal.Enabled ? Qt::Checked : Qt::Unchecked);
  }
  lvEvents->resizeColumnToContents(0);
  if (lvEvents->topLevelItemCount() > 0) lvEvents->setCurrentItem(lvEvents->topLevelItem(0));
  fShowing = false;
  ShowEvent();
}

TSignalItemSettings* TfrSetupSignals::Chosen() {
  const int index = lvEvents->indexOfTopLevelItem(lvEvents->currentItem());
  return index < 0 ? nullptr : &fEventList.GetEvent(index);
}

void TfrSetupSignals::ShowEvent() {
  const TSignalItemSettings* signal = Chosen();
  fShowing = true;
  cbRemind->setChecked(signal && signal->Remind);
  edStartup->setTime(signal ? signal->Startup : QTime(17, 0));
  seInterval->setValue(signal ? std::max(1, signal->Interval / SecsPerMinute) : 15);
  fShowing = false;
}

void TfrSetupSignals::EventEdited() {
  TSignalItemSettings* signal = Chosen();
  if (fShowing || !signal) return;
  signal->Remind = cbRemind->isChecked();
  signal->Startup = edStartup->time();
  signal->Interval = seInterval->value() * SecsPerMinute;
  lvEvents->currentItem()->setText(1, RepeatText(*signal));
}

void TfrSetupSignals::UpdateActions() {
  const TSignalItemSettings* signal = Chosen();
  const bool editable = signal && signal->Options.Has(sioEditable);
  cbRemind->setEnabled(editable);
  for (QWidget* control : std::initializer_list<QWidget*>{edStartup, lbInterval, seInterval, lbIntervalUnit})
    control->setEnabled(editable && cbRemind->isChecked());
  for (QWidget* control : std::initializer_list<QWidget*>{SoundFileName, BrowseSound, StandardSound, PlaySound})
    control->setEnabled(SignalSoundOn->isChecked());
}

}  // namespace salvent
