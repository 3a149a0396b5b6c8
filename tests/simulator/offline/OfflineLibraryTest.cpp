#include <dlfcn.h>
#include <fstream>
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "libvandrel/common/vandrel.h"
#include "tests/support/Sandbox.h"

namespace {

#define FIND(function) reinterpret_cast<decltype(&function)>(dlsym(library, #function))

struct OfflineLibrary : testing::Test {
  void SetUp() override { ASSERT_TRUE(library) << dlerror(); }
  ~OfflineLibrary() override {
    if (library) dlclose(library);
  }

  int Connect(const std::string& system) {
    return FIND(QELConnectEx)(("OfflinePath=" + folder.string() + "\r\nSystemIndex=" + system + "\r\n").c_str(),
                              &logon);
  }

  static std::string Data(const TQELMsg* message) {
    return {reinterpret_cast<const char*>(message + 1), message->DataLen};
  }

  void* library = dlopen((test::ProgramFolder() / "offline/libvandrel.so").c_str(), RTLD_NOW);
  std::filesystem::path folder = test::NewFolder();
  TQELExecTransResult logon{};
};

TEST_F(OfflineLibrary, ServesTheSavedInterfaceAndNothingNew) {
  std::ofstream(folder / "Interface1.bin") << "structure";
  std::ofstream(folder / "ServInfo1.bin") << "info";
  std::ofstream(folder / "Handles1.bin") << R"(<Snapshot Session="1" FirmId="FIRM01"/>)";
  const int handle = Connect("1");
  ASSERT_GE(handle, 0);
  EXPECT_STREQ(logon.Replies[0].GetParam("FI", ""), "FIRM01");

  TQELMsg* message = nullptr;
  ASSERT_EQ(FIND(QELStructureEx)(handle, 3, &message), QEL_OK);
  EXPECT_EQ(Data(message), "structure");
  EXPECT_EQ(FIND(QELSetSnapshot)(handle, nullptr, 0, nullptr), QEL_OK);
  EXPECT_GE(FIND(QELOpenTable)(handle, "ORDERS", "", 0, &message), 0);
  EXPECT_EQ(Data(message).substr(4), std::string(4, '\0'));
  EXPECT_EQ(FIND(QELRefresh)(handle, &message), QEL_OK);
  EXPECT_EQ(Data(message), std::string(4, '\0'));
  EXPECT_EQ(FIND(QELExecTrans)(handle, "ORDER", "", nullptr), QEL_TSREJECTED);
  EXPECT_EQ(FIND(QELConnectionStatus), nullptr);
  EXPECT_EQ(FIND(QELDisconnect)(handle), QEL_OK);
  EXPECT_EQ(FIND(QELFreeBuffer)(handle), QEL_INVALIDCONNECT);
}

TEST_F(OfflineLibrary, NamesAMissingFile) {
  EXPECT_EQ(Connect("0"), QEL_CONFIG);
  EXPECT_THAT(logon.Replies[0].MsgText, testing::EndsWith("/Interface.bin"));
}

TEST_F(OfflineLibrary, NamesANamedPipeInPlaceOfAFileAtOnce) {
  std::ofstream(folder / "Interface1.bin") << "structure";
  ASSERT_EQ(mkfifo((folder / "ServInfo1.bin").c_str(), 0600), 0);
  EXPECT_EQ(Connect("1"), QEL_CONFIG);
  EXPECT_THAT(logon.Replies[0].MsgText, testing::EndsWith("/ServInfo1.bin"));
}

}  // namespace
