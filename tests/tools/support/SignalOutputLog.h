#pragma once

#include <QStringList>

#include "tools/signals/SignalOutput.h"

namespace test {

/// Stands in for the speaker and the taskbar while it lives, and writes down what they were asked to do: "play FILE"
/// ("play" alone for the standard sound), "stop" and "flash".
class SignalOutputLog final : public salvent::ISignalOutput {
public:
  SignalOutputLog() : fReplaced(salvent::InstallSignalOutput(this)) {}
  ~SignalOutputLog() override { salvent::InstallSignalOutput(fReplaced); }
  Q_DISABLE_COPY_MOVE(SignalOutputLog)

  void PlaySound(const QString& fileName) override { Calls << (fileName.isEmpty() ? "play" : "play " + fileName); }
  void StopSound() override { Calls << "stop"; }
  void FlashTaskbar(QWidget& /*window*/) override { Calls << "flash"; }

  QStringList Calls;

private:
  salvent::ISignalOutput* fReplaced;
};

}  // namespace test
