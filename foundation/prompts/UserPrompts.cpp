#include "foundation/prompts/UserPrompts.h"

#include <utility>

#include <QDebug>

namespace salvent {
namespace {

class TUnattendedPrompts : public IUserPrompts {
public:
  TModalResult Show(const TUserPrompt& prompt) override {
    qWarning().noquote() << prompt.message << prompt.content;
    return prompt.buttons.empty() ? mrNone : prompt.buttons.back();
  }
};

IUserPrompts* installedPrompts = nullptr;

}  // namespace

IUserPrompts& UserPrompts() {
  // Never destroyed: settings are saved, and may fail, while the program's statics go.
  static auto* const unattended = new TUnattendedPrompts;
  return installedPrompts ? *installedPrompts : *unattended;
}

IUserPrompts* InstallUserPrompts(IUserPrompts* prompts) {
  return std::exchange(installedPrompts, prompts);
}

}  // namespace salvent
