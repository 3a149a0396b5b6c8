#pragma once

#include <functional>
#include <vector>

#include "tests/engine/support/TestSession.h"
#include "tests/ui/desktop/support/FakeShell.h"
#include "tests/ui/framework/support/PromptsInDialogs.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace test {

/// A dialog for frames that a test chooses. Unless `build` lays them out itself, they lie one below the other.
template <class Base = salvent::TdlgBaseTE>
class FrameHost : public Base {
public:
  using TBuild = std::function<void(FrameHost&)>;

  FrameHost(const salvent::TTransDialogArgs& args, const TBuild& build) : Base(args) {
    this->SetCaption("Enter Order");
    this->TransactionName = "ORDER";
    build(*this);
    if (this->layout()) return;
    salvent::TLayoutItems frames;
    for (QObject* component : this->Components()) {
      if (auto* frame = qobject_cast<salvent::TFrame*>(component)) frames.emplace_back(frame);
    }
    SetContent(salvent::Column(frames));
  }

  using Base::SetContent, Base::Validate;
};

/// The fixture of transaction dialogs and their frames: a user logged on to the simulator, with the validation manager.
/// The profile asks for no confirmations, reports no successes and uses no value sets, until a test says otherwise. The
/// lower layers' prompts show in message boxes.
class TransactionTest : public WindowTest {
protected:
  explicit TransactionTest(salvent::TSessionOptions options = {});

  salvent::TTransDialogArgs DialogArgs(salvent::TDialogMode mode = salvent::dmEnter);

  /// Makes a dialog, fills it and shows it without waiting. CanShow() isn't asked.
  template <class T>
  T* OpenDialog(const salvent::TVynParams& params = {}, salvent::TDialogMode mode = salvent::dmEnter) {
    T* dialog = salvent::OpenDialog<T>(DialogArgs(mode));
    Present(*dialog, params);
    return dialog;
  }

  /// The same for a host: `OpenHost([&](auto& host) { price = host.template Add<TfrmTransElemPrice>("frmPrice"); })`.
  template <class Base = salvent::TdlgBaseTE>
  FrameHost<Base>* OpenHost(const typename FrameHost<Base>::TBuild& build, const salvent::TVynParams& params = {},
                            salvent::TDialogMode mode = salvent::dmEnter) {
    auto* host = CreateHost<Base>(build, mode);
    Present(*host, params);
    return host;
  }
  /// Neither filled nor shown.
  template <class Base = salvent::TdlgBaseTE>
  FrameHost<Base>* CreateHost(const typename FrameHost<Base>::TBuild& build, salvent::TDialogMode mode) {
    auto args = DialogArgs(mode);
    args.dialogClass = &salvent::ClassOf<Base>();
    return salvent::Create<FrameHost<Base>>(args, build);
  }

  /// Does for a host without a security frame what that frame would.
  void ChooseSecurity(salvent::TdlgBaseTE* dialog, const QString& secCode = "USDRUB_TOM",
                      const QString& board = "DVNQ");
  /// What the dialog's frames give now.
  static salvent::TVynParams Gathered(salvent::TdlgBaseTransaction* dialog);
  /// Clicks the button (OK by default) and waits until the dialog has the engine's answer, if it sent anything.
  static void Send(salvent::TdlgBaseTransaction* dialog, const QString& button = "Ok");

  void TearDown() override;

  salvent::TestSession Session;
  /// It owns the dialogs, and isn't shown.
  salvent::TOwned<salvent::FakeShell> Shell;
  PromptsInDialogs Prompts;

private:
  static void Present(salvent::TdlgBaseTransaction& dialog, const salvent::TVynParams& params);
};

/// The fixture of one frame under test, named frmUnderTest, in a host of its own.
class FrameTest : public TransactionTest {
protected:
  using TransactionTest::TransactionTest;

  /// Opens the host and keeps it in Host; `setUp` changes the frame before the host is filled.
  template <class T>
  T* OpenFrame(const salvent::TVynParams& params = {}, salvent::TDialogMode mode = salvent::dmEnter,
               const std::function<void(FrameHost<>&, T&)>& setUp = {}) {
    T* frame = nullptr;
    Host = OpenHost(
        [&](auto& host) {
          frame = host.template Add<T>("frmUnderTest");
          if (setUp) setUp(host, *frame);
        },
        params, mode);
    return frame;
  }

  FrameHost<>* Host = nullptr;
};

}  // namespace test
