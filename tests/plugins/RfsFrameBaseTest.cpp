#include <gmock/gmock.h>

#include "plugins/rfs/RfsBaseActionFrame.h"
#include "tests/settings/support/ScopedSettings.h"
#include "tests/ui/toolkit/support/WindowTest.h"

namespace salvent {
namespace {

/// Counts the steps that the base runs.
class TfrProbe : public TfrRfsBaseAction {
public:
  using TfrRfsBaseAction::SavedParams;
  using TfrRfsBaseAction::TfrRfsBaseAction;

  int Colors = 0;
  int Controls = 0;
  int Updates = 0;

protected:
  void DoInitializeColors() override { ++Colors; }
  void DoInitializeControls() override { ++Controls; }
  void DoUpdateControls() override { ++Updates; }
};

class RfsFrameBase : public test::WindowTest {
protected:
  ScopedSettings settings{"TRADER"};
};

TEST_F(RfsFrameBase, UpdatesItsControlsWhenTheFirstTransactionStartsAndTheLastEnds) {
  TfrProbe* frame = Open<TfrProbe>();
  const int shown = frame->Updates;
  frame->BeginTransaction(1);
  frame->BeginTransaction(3);
  EXPECT_EQ(frame->Transaction(), 1);
  EXPECT_EQ(frame->TransCount(), 2);
  frame->EndTransaction();
  EXPECT_EQ(frame->Updates, shown + 1);
  frame->EndTransaction();
  EXPECT_EQ(frame->Transaction(), 0);
  EXPECT_EQ(frame->Updates, shown + 2);
}

TEST_F(RfsFrameBase, FindsAtEachDisplayWhatTheLastWindowOfItsKindKept) {
  TfrProbe* frame = Open<TfrProbe>();
  TVynParams context{{"SECCODE", "USDRUB_TOM"}};
  frame->Display(context);
  EXPECT_EQ(frame->SavedParams().Count(), 0);

  frame->SaveLastParams({{"SECCODE", "EURRUB_TOM"}});
  frame->Display(context);
  EXPECT_EQ(frame->SavedParams().Get("SECCODE"), Variant("EURRUB_TOM"));
  EXPECT_EQ(frame->DisplayCount(), 2);
  EXPECT_EQ(frame->Controls, 2);
}

TEST_F(RfsFrameBase, SetsItsColoursUpAtItsFirstShowingOnly) {
  TfrProbe* frame = Open<TfrProbe>();
  EXPECT_EQ(frame->Colors, 1);
  frame->hide();
  frame->show();
  EXPECT_EQ(frame->Colors, 1);
}

TEST_F(RfsFrameBase, NeedsAWindowToLieIn) {
  TOwned<TfrProbe> loose(Create<TfrProbe>());
  EXPECT_THROW(loose->Container(), Exception);
  EXPECT_THROW(loose->ContainerForm(), Exception);
}

}  // namespace
}  // namespace salvent
