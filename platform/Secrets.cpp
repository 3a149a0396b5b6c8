#include "platform/Secrets.h"

#include <algorithm>
#include <sys/prctl.h>

namespace salvent {
namespace {

/// A write through a volatile pointer, which the compiler may not drop as a store to memory about to be freed.
template <typename Character>
void Overwrite(Character* characters, qsizetype count) {
  volatile Character* target = characters;
  for (qsizetype i = 0; i < count; ++i) target[i] = Character();
}

}  // namespace

bool ChooseCoreDumps() {
  const bool asked = qEnvironmentVariable(CoreDumpVariable) == "1";
  prctl(PR_SET_DUMPABLE, asked ? 1 : 0, 0, 0, 0);
  return prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1;
}

void Wipe(QString& text) {
  // A shared buffer is another holder's too; writing to it would only make a copy.
  if (text.isDetached()) Overwrite(reinterpret_cast<char16_t*>(text.data()), text.size());
  text.clear();
}

void Wipe(QByteArray& bytes) {
  if (bytes.isDetached()) Overwrite(bytes.data(), bytes.size());
  bytes.clear();
}

}  // namespace salvent
