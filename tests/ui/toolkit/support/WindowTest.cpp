#include "tests/ui/toolkit/support/WindowTest.h"

#include <mutex>
#include <stdexcept>

#include <QGuiApplication>
#include <QScreen>

#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/look/Look.h"

namespace test {

using namespace salvent;

QScreen& LaptopScreen() {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == "Laptop") return *screen;
  }
  throw std::runtime_error("The test platform has no laptop screen");
}

WindowTest::WindowTest()
    : fFormerHandler(SetExceptionHandler([this](const std::exception& error) { fErrors += ExceptionMessage(error); })) {
  static std::once_flag lookInstalled;
  std::call_once(lookInstalled, InstallLook);
}

void WindowTest::TearDown() {
  while (!fOpened.empty()) fOpened.pop_back();
  const auto forms = Forms();
  for (auto form = forms.rbegin(); form != forms.rend(); ++form) Free(*form);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

WindowTest::~WindowTest() {
  SetMainForm(nullptr);
  SetExceptionHandler(std::move(fFormerHandler));
  EXPECT_TRUE(fErrors.isEmpty()) << "Unexpected errors: " << fErrors.join("; ").toStdString();
}

}  // namespace test
