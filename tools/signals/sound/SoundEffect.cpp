#include "tools/signals/sound/SoundEffect.h"

#include <QSoundEffect>

namespace salvent {
namespace {

class TQtSoundEffect final : public ISoundEffect {
public:
  TQtSoundEffect() {
    QObject::connect(&fEffect, &QSoundEffect::statusChanged, &fEffect, [this] {
      if (OnStatusChanged) OnStatusChanged();
    });
  }

  QUrl Source() const override { return fEffect.source(); }
  void SetSource(const QUrl& source) override { fEffect.setSource(source); }

  TStatus Status() const override {
    switch (fEffect.status()) {
      case QSoundEffect::Loading: return TStatus::Loading;
      case QSoundEffect::Ready: return TStatus::Ready;
      case QSoundEffect::Error: return TStatus::Failed;
      case QSoundEffect::Null: break;
    }
    return TStatus::Idle;
  }

  void Play() override { fEffect.play(); }
  void Stop() override { fEffect.stop(); }
  QObject& Context() override { return fEffect; }

private:
  QSoundEffect fEffect;
};

}  // namespace
}  // namespace salvent

extern "C" Q_DECL_EXPORT salvent::ISoundEffect* salvent_NewSoundEffect() {
  return new salvent::TQtSoundEffect;
}
