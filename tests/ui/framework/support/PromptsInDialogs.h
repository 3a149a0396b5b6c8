#pragma once

#include <QtGlobal>

namespace salvent {
class IUserPrompts;
}

namespace test {

/// Shows what the layers below the windows tell or ask the user in the terminal's own message boxes, for ModalDialogs
/// to handle, until it goes and the prompts installed before take them again (by default, unseen, each answered with
/// its last button). Errors go on to the handler that the test installed.
class PromptsInDialogs {
public:
  PromptsInDialogs();
  ~PromptsInDialogs();
  Q_DISABLE_COPY_MOVE(PromptsInDialogs)

private:
  salvent::IUserPrompts* fFormer;
};

}  // namespace test
