#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "foundation/prompts/UserPrompts.h"

namespace salvent {

/// Plays the user while it lives: records each prompt and gives the queued answers, then the prompt's last button.
class ScriptedPrompts : public IUserPrompts {
public:
  ScriptedPrompts() : fReplaced(InstallUserPrompts(this)) {}
  ~ScriptedPrompts() override { InstallUserPrompts(fReplaced); }

  TModalResult Show(const TUserPrompt& prompt) override {
    Shown.push_back(prompt);
    if (WhileShown) WhileShown();
    if (prompt.dontShowAgain) *prompt.dontShowAgain = TicksCheckBox;
    if (Answers.empty()) return prompt.buttons.back();
    const TModalResult answer = Answers.front();
    Answers.pop_front();
    return answer;
  }

  std::deque<TModalResult> Answers;
  bool TicksCheckBox = false;
  std::function<void()> WhileShown;
  std::vector<TUserPrompt> Shown;

private:
  IUserPrompts* fReplaced;
};

}  // namespace salvent
