#include "tests/libvandrel/validata/support/ValidataTest.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/Sandbox.h"

namespace test {

ZpkiIni::ZpkiIni(const std::string& text) : path(std::filesystem::path(std::getenv("HOME")) / ".Validata/zpki.ini") {
  std::filesystem::create_directories(path.parent_path());
  standin::WriteFile(path, text);
}

std::string NewKeyStore(const standin::Certificates& own, const standin::Certificates& others) {
  const std::filesystem::path folder = NewFolder();
  standin::WriteFile(folder / "local.pse", standin::EncodeStore(own));
  standin::WriteFile(folder / "local.gdbm", standin::EncodeStore(others));
  return folder;
}

std::filesystem::path ValidataTest::StandIn(const std::string& name) {
  return ProgramFolder() / "test" / (name + ".so");
}

void ValidataTest::TearDown() {
  for (const vandrel::TSharedLibrary& library : libraries_) {
    int (*liveObjects)() = nullptr;
    ASSERT_TRUE(library.Resolve(liveObjects, "StandInLiveObjects"));
    EXPECT_EQ(liveObjects(), 0);
  }
}

}  // namespace test
