#include "ui/framework/about/SplashForm.h"

#include "platform/Clock.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {

TfmSplash::TfmSplash(QObject* owner) : TfmBase(owner), fShowTime(TickCount()) {
  SetCaption(ApplicationTitle());
  SetBorderStyle(TFormBorderStyle::None);
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_TranslucentBackground);
  SetPosition(TFormPosition::ScreenCenter);
  Picture->setPixmap(LoadPicture("pictures/SplashMask"));
  SetLayout(Picture, 0);
  On(Timer, &QTimer::timeout, &TfmSplash::Release);
}

void TfmSplash::DisplayFor(int timeMs) {
  const std::int64_t remaining = timeMs - (TickCount() - fShowTime);
  remaining > 0 ? Timer->start(static_cast<int>(remaining)) : Release();
}

void TfmSplash::BeforeDestruction() {
  if (OnGone && !IsTerminating()) OnGone();
}

TfmSplash* SplashForm() {
  for (const auto& form : Forms()) {
    if (auto* splash = qobject_cast<TfmSplash*>(form)) return splash;
  }
  return nullptr;
}

void ShowSplashForm() {
  Create<TfmSplash>()->Show();
  QCoreApplication::processEvents();
}

void DisplaySplashForm(int timeMs, std::function<void()> afterwards) {
  if (TfmSplash* splash = SplashForm()) {
    splash->OnGone = std::move(afterwards);
    splash->DisplayFor(timeMs);
  } else {
    afterwards();
  }
}

}  // namespace salvent
