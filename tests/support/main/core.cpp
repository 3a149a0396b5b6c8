#include <QCoreApplication>

#include <gmock/gmock.h>

#include "tests/support/Sandbox.h"

int main(int argc, char** argv) {
  testing::InitGoogleMock(&argc, argv);
  const test::Sandbox sandbox;
  const QCoreApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
