#include <cstdio>
#include <cstdlib>

#include <gmock/gmock.h>

#include "libcorvel/corvel.h"
#include "libkavr/kavr.h"
#include "router/Text.h"
#include "tests/router/support/RouterFixture.h"

namespace {

using simulator::routing::Decode;
using test::Fault;

/// The libraries as delivered, in real time, against a router on its own thread.
class SharedLibraries : public test::RouterFixture {
protected:
  /// Keeps discovery on loopback even if the stand-in interface list were not in force.
  std::string LoopbackSettings(const std::string& extra) const { return Settings("bcasttoallifaces=0\n" + extra); }

  int Run(const std::string& program, const std::string& extra) {
    return std::system(
        ("'" + (test::ProgramFolder() / program).string() + "' '" + LoopbackSettings(extra) + "'").c_str());
  }

  /// The compaction mark of each packet that the router got.
  std::vector<int> Marks() const {
    std::vector<int> marks;
    for (const std::string& packet : server.Packets()) marks.push_back(Decode(packet).mark);
    return marks;
  }

  std::jthread serving = server.Run();
};

std::string ExportsOf(const std::string& library) {
  const std::string command = "nm -D --defined-only -j '" + (test::ProgramFolder() / library).string() + "'";
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> output(popen(command.c_str(), "r"), pclose);
  std::string names(4096, '\0');
  names.resize(std::fread(names.data(), 1, names.size(), output.get()));
  return names;
}

void EchoThroughKavr(const std::string& settings, const std::string& data) {
  char text[100];
  int idx = -1;
  ASSERT_EQ(KelmaConnect(settings.c_str(), sizeof text, text, &idx), 0);
  for (int round = 0; round < 20; ++round) {
    TKAVRMsg message{};
    ASSERT_EQ(KAVRSend(idx, 1, data.data(), data.size()), 0);
    ASSERT_EQ(KAVRRecv(idx, 1), 0);
    ASSERT_EQ(KAVRMessage(idx, 0, &message), 0);
    ASSERT_EQ(std::string_view(message.Data, message.MsgLen), data);
  }
  EXPECT_EQ(KAVRDisconnect(idx), 0);
}

void EchoThroughCorvel(const std::string& settings, const std::string& data) {
  char text[100];
  unsigned size = sizeof text;
  int cidx = -1;
  PXOInit(0);
  ASSERT_EQ(PXOConnNew(settings.c_str(), 0, nullptr, nullptr, &cidx, text, &size), 0);
  for (int round = 0, handle = 0; round < 20; ++round) {
    TPXOMsg message{.type = 1, .len = static_cast<std::uint16_t>(data.size())};
    const char* echoed = nullptr;
    ASSERT_EQ(PXOSndpktNew(cidx, 0, nullptr, &handle), 0);
    ASSERT_EQ(PXOSndpktAddMsg(handle, &message, data.data()), 0);
    ASSERT_EQ(PXOSndpktSend(handle), 0);
    ASSERT_EQ(PXORcvpktWait(cidx, 0, &handle), 0);
    ASSERT_EQ(PXORcvpktGetMsg(handle, &message, &echoed), 0);
    ASSERT_EQ(std::string_view(echoed, message.len), data);
    ASSERT_EQ(PXORcvpktRelease(handle), 0);
  }
  EXPECT_EQ(PXOConnDestroy(cidx), 0);
}

TEST_F(SharedLibraries, ExportOnlyTheirInterfaces) {
  EXPECT_EQ(router::SplitTrimmed(ExportsOf("libkavr.so.2"), "\n").size(), 24u);
  EXPECT_EQ(router::SplitTrimmed(ExportsOf("libcorvel.so.5"), "\n").size(), 15u);
}

TEST_F(SharedLibraries, ServeACProgramOfLibkavrThroughALostLink) {
  server.Script({Fault::None, Fault::None, Fault::Drop});
  EXPECT_EQ(Run("kavr_client", ""), 0);
  EXPECT_THAT(Marks(), testing::ElementsAre(2, 0, 1, 2, 1, testing::_));
}

TEST_F(SharedLibraries, ServeACProgramOfLibcorvelThroughALostLink) {
  server.Script({Fault::None, Fault::None, Fault::Drop});
  EXPECT_EQ(Run("corvel_client", "jumbosize=1"), 0);
  EXPECT_THAT(Marks(), testing::ElementsAre(2, 2, 1, 2, 1, 2));
}

TEST_F(SharedLibraries, WorkSideBySideOnSeveralThreads) {
  const std::string settings = LoopbackSettings("loglevel=30");
  std::vector<std::jthread> threads;
  for (char filler = 'a'; filler < 'e'; ++filler) {
    threads.emplace_back(EchoThroughKavr, settings, std::string(300, filler));
    threads.emplace_back(EchoThroughCorvel, settings, std::string(400, filler));
  }
}

}  // namespace
