// Brings back the input as the desktop that the practice trader's last session left, as his logon to the practice
// exchange does, and saves it again: whatever could be read or not, the terminal must go on, and a second bringing
// back of what it saved must save the same again, so that no window, sheet or setting of it is lost or changed by a
// logon.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QApplication>

#include "platform/Exceptions.h"
#include "platform/Xml.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/support/Sandbox.h"
#include "tests/ui/toolkit/support/Input.h"
#include "ui/shell/desktop/DesktopKeeper.h"

namespace test {
namespace {

/// The trader logged on once for all inputs, on a market whose clock stands at a weekday's morning.
class StoredDesktop : public EditionTest {
public:
  StoredDesktop() {
    Simulator.StartClockAt(simulator::Clock::At(20270104, 113000));
    LogOn();
  }

  void TestBody() override {}

  QString BringBackAndSave(const salvent::TXmlNode& layout) {
    auto& keeper = Main->Module<salvent::TDesktopKeeper>();
    keeper.SecureLoadLayout(layout, "The desktop could not be loaded", "The terminal starts on an empty one.");
    Settle();
    Main->grab();
    Modals.Clear();
    TakeErrors();
    const salvent::TXmlNode saved = salvent::TXmlNode::Create("Layout");
    keeper.SaveLayout(saved);
    return salvent::XmlToText(saved);
  }
};

/// Qt's remarks on each window would fill the run's log; a fatal one still ends it.
void QuietPlatform(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fputs(qPrintable(message), stderr);
    std::abort();
  }
}

}  // namespace
}  // namespace test

namespace {
test::StoredDesktop* desktop = nullptr;
}

/// The session's tables keep their texts in records at even offsets, where the leak checker can't see the pointers to
/// them, and the session lives through all inputs.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static const test::Sandbox sandbox;
  const std::string screens = std::string(std::getenv("HOME")) + "/screens.json";
  std::ofstream(screens) << R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 1920, "height": 1080}]})";
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str());
  qInstallMessageHandler(test::QuietPlatform);
  new QApplication(*argc, *argv);
  desktop = new test::StoredDesktop;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  salvent::TXmlNode layout;
  try {
    layout = salvent::ParseXmlBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  } catch (const salvent::EXmlError&) {
    return 0;  // Refused as a file that can't be read, before any window.
  }
  const QString saved = desktop->BringBackAndSave(layout);
  const QString again = desktop->BringBackAndSave(salvent::ParseXml(saved));
  if (again != saved) {
    // A desktop is too large to tell the difference by eye from the input alone.
    std::fprintf(stderr, "Saved first:\n%s\nSaved again:\n%s\n", qPrintable(saved), qPrintable(again));
    std::abort();
  }
  return 0;
}
