// Reads the input as a firm's own role file beside the program's settings, over the role file that the program ships,
// as a logon does: whatever the firm's file holds, the logon must go on, with the shipped roles at the least.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <QCoreApplication>

#include "engine/overlay/XmlResources.h"
#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "settings/access/AccessManager.h"
#include "tests/support/Sandbox.h"

namespace {
QString firmFile;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace salvent;
  new QCoreApplication(*argc, *argv);
  static const test::Sandbox sandbox;
  firmFile = QString::fromStdString((test::NewFolder() / "UserRoles.xml").string());
  RegisterInterfaceOverlays();
  RegisterXMLResource("UserRolesOfFirm", firmFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace salvent;
  WriteFile(firmFile, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  QStringList unreadable;
  try {
    LoadUserRoles(unreadable);
  } catch (const Exception& error) {
    std::fprintf(stderr, "The logon failed: %s\n", qPrintable(error.Message()));
    std::abort();
  }
  // A role that the shipped file has, and that no firm's file can take away.
  if (!AccessManager().RoleFile().FindRole("Trader")) std::abort();
  return 0;
}
