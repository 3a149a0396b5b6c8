#pragma once

#include <memory>

#include <QString>
#include <QUrl>

class QWidget;

namespace salvent {

class ISoundEffect;
class TSignalSettings;

/// Where a signal reaches a user who isn't looking at the signals button: the speaker and the taskbar.
class ISignalOutput {
public:
  virtual ~ISignalOutput() = default;

  /// Plays a WAV file once, or the standard sound for an empty name, in place of a sound still playing.
  virtual void PlaySound(const QString& fileName) = 0;
  virtual void StopSound() = 0;
  /// While the application is inactive, flashes the window's taskbar button until the window is activated.
  virtual void FlashTaskbar(QWidget& window) = 0;
};

/// The installed output. Without one, signals are neither heard nor flashed.
ISignalOutput& SignalOutput();
/// Installs `output` (not owned; null for none) and returns the one installed before.
ISignalOutput* InstallSignalOutput(ISignalOutput* output);

/// Tells of a signal that calls for attention with the sound and the flash of `window` that the settings ask for.
void AnnounceSignal(const TSignalSettings& settings, QWidget& window);

/// The machine's sound output and the desktop's taskbar. On a machine without a sound device, or without the sound
/// library beside the program, the sounds are lost; nothing waits for them.
class TSystemSignalOutput final : public ISignalOutput {
public:
  TSystemSignalOutput();
  /// Waits a moment for a sound that is still loading. Goes before the application object.
  ~TSystemSignalOutput() override;

  void PlaySound(const QString& fileName) override;
  void StopSound() override;
  void FlashTaskbar(QWidget& window) override;

  /// What plays, or played last: a file, or the standard sound, which stands in for a file that can't be read or is
  /// no wave file.
  QUrl Source() const;

  static QUrl StandardSound();

private:
  void Play(QUrl source);

  /// Made on the first sound, so that a terminal that plays none never loads the sound library nor opens the device.
  std::unique_ptr<ISoundEffect> fEffect;
  /// A sound was asked for and not stopped since.
  bool fWanted = false;
};

}  // namespace salvent
