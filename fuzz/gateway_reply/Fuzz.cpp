// Plays the input as all that a server sends from some point on, which its first byte chooses, to a client that goes
// through its calls and reads every byte that they hand out.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "libvandrel/handles/TransactionResult.h"
#include "tests/libvandrel/support/Client.h"
#include "tests/libvandrel/support/ScriptedServer.h"
#include "tests/libvandrel/support/Wire.h"
#include "tests/support/Sandbox.h"

namespace {

struct Scene {
  std::string params;
  std::vector<std::string> script;
};

void MakeCalls(const test::Client& client) {
  client.Call(QELStructure);
  client.Refresh(client.Open("TAB").result);
  TQELExecTransResult replies{};
  QELExecTransEx(client, "ORDER", "", 0, &replies);
  vandrel::DumpReplies(replies);
  client.Fetch(QELGetServInfo);
  client.Call(QELGetExtData, "SET", "FILE");
  client.SetSnapshot(client.Snapshot().text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const test::Sandbox sandbox;
  static const std::filesystem::path logFolder = test::NewFolder();
  static const std::vector<Scene> scenes = {
      {test::kClassic, {wire::LogonReply()}},
      {test::kBridge, {wire::NoBalance(), wire::LogonReply()}},
      {test::kClassic, {}},
      {test::kBridge, {wire::NoBalance()}},
      {test::kBridge, {}},
      {test::kBridge + "Encrypt=OpenSSL\nOpenSSL.TrustAnchors=" + logFolder.string() + "\n", {wire::NoBalance()}},
  };
  // One port for all runs, or the closed links would use up the machine's.
  static uint16_t port = 0;
  if (size == 0) return 0;

  Scene scene = scenes[data[0] % scenes.size()];
  scene.script.emplace_back(data + 1, data + size);
  const test::ScriptedServer server(scene.script, port);
  port = server.Port();
  {
    const test::Client client(server.Host(), scene.params + "RETRIES=0\nLOGGING=4,3\n", logFolder);
    if (client >= 0) MakeCalls(client);
  }
  std::filesystem::remove_all(logFolder);
  return 0;
}
