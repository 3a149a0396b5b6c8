#include "tools/signals/SignalOutput.h"

#include <chrono>
#include <utility>

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>

#include "foundation/utils/Utils.h"
#include "settings/profile/SignalSettings.h"
#include "tools/signals/sound/SoundEffect.h"

namespace salvent {
namespace {

class TSilentOutput final : public ISignalOutput {
public:
  void PlaySound(const QString& /*fileName*/) override {}
  void StopSound() override {}
  void FlashTaskbar(QWidget& /*window*/) override {}
};

ISignalOutput* installedOutput = nullptr;

/// How long the end of the program waits for a sound that is still loading.
constexpr std::chrono::milliseconds LongestLoading{500};

/// Null where the library can't be loaded. The library stays loaded.
std::unique_ptr<ISoundEffect> NewSoundEffect() {
  static const auto create =
      reinterpret_cast<TNewSoundEffect>(QLibrary::resolve(MainExecutablePath() + SoundLibraryFile, NewSoundEffectName));
  return std::unique_ptr<ISoundEffect>(create ? create() : nullptr);
}

}  // namespace

ISignalOutput& SignalOutput() {
  static TSilentOutput silent;
  return installedOutput ? *installedOutput : silent;
}

ISignalOutput* InstallSignalOutput(ISignalOutput* output) {
  return std::exchange(installedOutput, output);
}

void AnnounceSignal(const TSignalSettings& settings, QWidget& window) {
  if (settings.SoundOn) SignalOutput().PlaySound(settings.SoundWav);
  if (settings.FlashOn) SignalOutput().FlashTaskbar(window);
}

// TSystemSignalOutput

QUrl TSystemSignalOutput::StandardSound() {
  return QUrl("qrc:/sounds/signal.wav");
}

TSystemSignalOutput::TSystemSignalOutput() = default;

/// Qt loads a sound on a thread of its own, which must have taken up the work before the application goes: started
/// later, it finds no application and complains.
TSystemSignalOutput::~TSystemSignalOutput() {
  if (!fEffect) return;
  fEffect->Stop();
  if (fEffect->Status() != ISoundEffect::TStatus::Loading) return;
  QEventLoop loading;
  fEffect->OnStatusChanged = [&loading] { loading.quit(); };
  QTimer::singleShot(LongestLoading, &loading, &QEventLoop::quit);
  loading.exec(QEventLoop::ExcludeUserInputEvents);
  fEffect->OnStatusChanged = nullptr;
}

void TSystemSignalOutput::PlaySound(const QString& fileName) {
  const QFileInfo file(fileName);
  const bool readable = !fileName.isEmpty() && file.isFile() && file.isReadable();
  Play(readable ? QUrl::fromLocalFile(file.absoluteFilePath()) : StandardSound());
}

void TSystemSignalOutput::Play(QUrl source) {
  if (!fEffect) {
    fEffect = NewSoundEffect();
    if (!fEffect) return;
    // A file that is there but holds no sound that can be played: the standard one, once the effect's own handling
    // of its status is over.
    fEffect->OnStatusChanged = [this] {
      if (fEffect->Status() != ISoundEffect::TStatus::Failed || fEffect->Source() == StandardSound()) return;
      QTimer::singleShot(0, &fEffect->Context(), [this, failed = fEffect->Source()] {
        if (fWanted && fEffect->Source() == failed) Play(StandardSound());
      });
    };
  }
  fEffect->Stop();
  if (fEffect->Source() == source && fEffect->Status() == ISoundEffect::TStatus::Failed) source = StandardSound();
  if (fEffect->Source() != source) fEffect->SetSource(source);
  fWanted = true;
  fEffect->Play();
}

void TSystemSignalOutput::StopSound() {
  fWanted = false;
  if (fEffect) fEffect->Stop();
}

void TSystemSignalOutput::FlashTaskbar(QWidget& window) {
  if (QApplication::applicationState() != Qt::ApplicationActive) QApplication::alert(window.window());
}

QUrl TSystemSignalOutput::Source() const {
  return fEffect ? fEffect->Source() : QUrl();
}

}  // namespace salvent
