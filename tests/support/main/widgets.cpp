#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include <QApplication>

#include <gmock/gmock.h>

#include "tests/support/Sandbox.h"

namespace {

/// A tall desktop screen that stays tall at 200%, and below it the short screen of a laptop, 1366 x 768 at any scale;
/// beside the desktop's, the shorter one of a small laptop, 1100 x 640, and below that one a laptop's screen at 200%,
/// 683 x 384; and far below the others, apart from them, a larger laptop's screen at 200%, 720 x 450. The platform
/// makes the screen whose name sorts first the primary one.
std::string Screens() {
  const char* factor = std::getenv("QT_SCALE_FACTOR");
  const double scale = factor ? std::atof(factor) : 1;
  const auto scaled = [scale](int size) { return std::to_string(std::lround(size * scale)); };
  return R"({"screens": [{"name": "Desktop", "x": 0, "y": 0, "width": 3840, "height": 2160},)"
         R"({"name": "Laptop", "x": 0, "y": 2160, "width": )" +
         scaled(1366) + R"(, "height": )" + scaled(768) + R"(},{"name": "Netbook", "x": 3840, "y": 0, "width": )" +
         scaled(1100) + R"(, "height": )" + scaled(640) +
         R"(},{"name": "ZoomedLaptop", "x": 3840, "y": 2160, "width": )" + scaled(683) + R"(, "height": )" +
         scaled(384) + R"(},{"name": "ZoomedWideLaptop", "x": 0, "y": 8000, "width": )" + scaled(720) +
         R"(, "height": )" + scaled(450) + "}]}";
}

QtMessageHandler defaultHandler = nullptr;

/// The offscreen platform remarks on every window that is raised or given a size limit.
void DropPlatformRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!message.startsWith("This plugin does not support")) defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  const test::Sandbox sandbox;
  const std::string screens = std::string(std::getenv("HOME")) + "/screens.json";
  std::ofstream(screens) << Screens();
  qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).c_str());
  defaultHandler = qInstallMessageHandler(DropPlatformRemarks);
  const QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
