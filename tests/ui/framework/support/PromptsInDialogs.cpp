#include "tests/ui/framework/support/PromptsInDialogs.h"

#include "foundation/prompts/UserPrompts.h"
#include "platform/Exceptions.h"
#include "ui/framework/dialogs/TaskDialogs.h"

namespace test {

using namespace salvent;

PromptsInDialogs::PromptsInDialogs() : fFormer(InstallUserPrompts(nullptr)) {
  // The message boxes come with a handler that shows each error in one, which would keep it from the test.
  TExceptionHandler handler = SetExceptionHandler({});
  RegisterTaskDialogs();
  SetExceptionHandler(std::move(handler));
}

PromptsInDialogs::~PromptsInDialogs() {
  InstallUserPrompts(fFormer);
}

}  // namespace test
