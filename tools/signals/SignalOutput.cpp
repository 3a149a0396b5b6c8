#include "tools/signals/SignalOutput.h"

#include <chrono>
#include <utility>

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include "foundation/utils/Utils.h"
#include "platform/Exceptions.h"
#include "platform/Streams.h"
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

/// Whether the file is a wave file with a format and some sound, its chunks as long as they say. Qt's sound output may
/// take one that isn't for a sound of no length, which plays nothing and is never reported, rather than for one that
/// can't be played.
bool IsWaveFile(const QString& fileName) {
  std::unique_ptr<QFile> opened;
  try {
    opened = OpenFile(fileName);
  } catch (const EFOpenError&) {
    return false;
  }
  QFile& file = *opened;
  const QByteArray header = file.read(12);
  const bool bigEndian = header.startsWith("RIFX");
  if (header.size() != 12 || !(bigEndian || header.startsWith("RIFF")) || !header.endsWith("WAVE")) return false;
  bool format = false;
  for (QByteArray chunk = file.read(8); chunk.size() == 8; chunk = file.read(8)) {
    const char* length = chunk.constData() + 4;
    const qint64 size = bigEndian ? qFromBigEndian<quint32>(length) : qFromLittleEndian<quint32>(length);
    if (chunk.startsWith("data")) return format && size > 0 && file.pos() < file.size();
    if (chunk.startsWith("fmt ")) format = size >= 16;
    // A chunk of an odd length is followed by a byte of padding.
    if (!file.seek(file.pos() + size + (size & 1))) return false;
  }
  return false;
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
  const bool playable = !fileName.isEmpty() && file.isFile() && IsWaveFile(fileName);
  Play(playable ? QUrl::fromLocalFile(file.absoluteFilePath()) : StandardSound());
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
