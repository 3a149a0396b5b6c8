#include "tools/signals/SignalOutput.h"

#include <chrono>
#include <utility>

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QSoundEffect>
#include <QTimer>

#include "settings/profile/SignalSettings.h"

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
  fEffect->stop();
  if (fEffect->status() != QSoundEffect::Loading) return;
  QEventLoop loading;
  QObject::connect(fEffect.get(), &QSoundEffect::statusChanged, &loading, &QEventLoop::quit);
  QTimer::singleShot(LongestLoading, &loading, &QEventLoop::quit);
  loading.exec(QEventLoop::ExcludeUserInputEvents);
}

void TSystemSignalOutput::PlaySound(const QString& fileName) {
  const QFileInfo file(fileName);
  const bool readable = !fileName.isEmpty() && file.isFile() && file.isReadable();
  Play(readable ? QUrl::fromLocalFile(file.absoluteFilePath()) : StandardSound());
}

void TSystemSignalOutput::Play(QUrl source) {
  if (!fEffect) {
    fEffect = std::make_unique<QSoundEffect>();
    // A file that is there but holds no sound that can be played: the standard one, once the effect's own handling
    // of its status is over.
    QObject::connect(fEffect.get(), &QSoundEffect::statusChanged, fEffect.get(), [this] {
      if (fEffect->status() != QSoundEffect::Error || fEffect->source() == StandardSound()) return;
      QTimer::singleShot(0, fEffect.get(), [this, failed = fEffect->source()] {
        if (fWanted && fEffect->source() == failed) Play(StandardSound());
      });
    });
  }
  fEffect->stop();
  if (fEffect->source() == source && fEffect->status() == QSoundEffect::Error) source = StandardSound();
  if (fEffect->source() != source) fEffect->setSource(source);
  fWanted = true;
  // Played as soon as it is loaded.
  fEffect->play();
}

void TSystemSignalOutput::StopSound() {
  fWanted = false;
  if (fEffect) fEffect->stop();
}

void TSystemSignalOutput::FlashTaskbar(QWidget& window) {
  if (QApplication::applicationState() != Qt::ApplicationActive) QApplication::alert(window.window());
}

QUrl TSystemSignalOutput::Source() const {
  return fEffect ? fEffect->source() : QUrl();
}

}  // namespace salvent
