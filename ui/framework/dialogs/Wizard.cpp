#include "ui/framework/dialogs/Wizard.h"

#include <algorithm>

#include "ui/framework/dialogs/WizardDialog.h"

namespace salvent {

TWizardProcess::~TWizardProcess() {
  for (TWizardFrame* page : std::exchange(fFrames, {})) Free(page);
}

int TWizardProcess::Add(TWizardFrame* page) {
  page->Initialize();
  connect(page, &QObject::destroyed, this, [this, page] { fFrames.removeOne(page); });
  fFrames.append(page);
  return static_cast<int>(fFrames.size()) - 1;
}

void TWizardProcess::SetActive(int index) {
  fActive = std::max(0, std::min(index, static_cast<int>(fFrames.size()) - 1));
}

bool TWizardProcess::Execute() {
  return ShowWizard(*this) == mrOk;
}

}  // namespace salvent
