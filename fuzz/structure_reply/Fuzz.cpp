#include <cstddef>
#include <cstdint>

#include "tests/engine/support/TestInterface.h"

namespace salvent {
namespace {

/// Whatever is accepted must also bear having its store built, a request written and a row decoded.
void Use(const QByteArray& reply) {
  TestInterface iface(reply);
  for (TKelmaMessage* table : iface->Tables) {
    table->ConstructParamString(nullptr);
    iface.Receive(table->Name, {QByteArray(table->Output.Length, '1').constData()});
  }
}

template <class Action>
void Try(Action action) {
  try {
    action();
  } catch (const Exception&) {
    // The proper answer to a bad reply.
  }
}

}  // namespace
}  // namespace salvent

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  salvent::Try([&] { salvent::TestHost("TEST")->LoadFromBuf(reply, 1); });
  salvent::Try([&] { salvent::Use(reply); });
  return 0;
}
