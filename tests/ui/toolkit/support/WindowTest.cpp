#include "tests/ui/toolkit/support/WindowTest.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/look/Look.h"

namespace test {

using namespace salvent;

namespace {

QScreen& ScreenNamed(const QString& name) {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == name) return *screen;
  }
  throw std::runtime_error("The test platform has no screen " + name.toStdString());
}

/// The look stays for the rest of the process once the first window test has installed it.
ProcessState StateWithLook() {
  static std::once_flag lookInstalled;
  std::call_once(lookInstalled, InstallLook);
  return ProcessState();
}

}  // namespace

QScreen& LaptopScreen() {
  return ScreenNamed("Laptop");
}

QScreen& SmallLaptopScreen() {
  return ScreenNamed("Netbook");
}

QScreen& ZoomedLaptopScreen() {
  return ScreenNamed("ZoomedLaptop");
}

QScreen& ZoomedWideLaptopScreen() {
  return ScreenNamed("ZoomedWideLaptop");
}

bool FillsTheWorkArea(const QWidget& window, const QScreen& screen) {
  const QRect frame = window.frameGeometry();
  const QRect area = screen.availableGeometry();
  const qreal ratio = screen.devicePixelRatio();
  if (ratio == std::round(ratio)) return frame == area;
  const auto near = [](int one, int other) { return std::abs(one - other) <= 1; };
  return near(frame.left(), area.left()) && near(frame.top(), area.top()) && near(frame.right(), area.right()) &&
         near(frame.bottom(), area.bottom());
}

void WindowTest::CollectErrors::operator()(const std::exception& error) const {
  *errors += ExceptionMessage(error);
}

WindowTest::WindowTest() : fFormerHandler(SetExceptionHandler(CollectErrors{&fErrors})), fFound(StateWithLook()) {}

void WindowTest::TearDown() {
  while (!fOpened.empty()) fOpened.pop_back();
  const auto forms = Forms();
  for (auto form = forms.rbegin(); form != forms.rend(); ++form) Free(*form);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

WindowTest::~WindowTest() {
  SetMainForm(nullptr);
  const TExceptionHandler handler = SetExceptionHandler(std::move(fFormerHandler));
  EXPECT_TRUE(handler.target<CollectErrors>()) << "The test left another error handler than the fixture's";
  EXPECT_TRUE(fErrors.isEmpty()) << "Unexpected errors: " << fErrors.join("; ").toStdString();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const QString& change : ProcessState().ChangesSince(fFound))
    ADD_FAILURE() << "The test left " << change.toStdString();
}

}  // namespace test
