#include <QApplication>

#include <gmock/gmock.h>

#include "tests/support/Sandbox.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  const test::Sandbox sandbox;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
