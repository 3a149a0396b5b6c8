#include <QApplication>

#include <gmock/gmock.h>

#include "tests/support/Sandbox.h"

namespace {

QtMessageHandler defaultHandler = nullptr;

/// The offscreen platform remarks on every window that is raised or given a size limit.
void DropPlatformRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!message.startsWith("This plugin does not support")) defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  const test::Sandbox sandbox;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  defaultHandler = qInstallMessageHandler(DropPlatformRemarks);
  const QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
