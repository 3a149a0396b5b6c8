#include "tests/ui/transactions/support/TransactionTest.h"

#include <gtest/gtest.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/transactions/validation/ValidationManager.h"

namespace test {

using namespace salvent;

namespace {

TSessionOptions WithValidation(TSessionOptions options) {
  RegisterValidation();
  return options;
}

}  // namespace

TransactionTest::TransactionTest(TSessionOptions options)
    : Session(WithValidation(std::move(options))), Shell(Create<FakeShell>(&Session.Store, &Session.Manager())) {
  Shell->Sets = &Session.ValueSets;
  TTEProfile& profile = Settings().Profile();
  profile.ConfirmTransactions = false;
  profile.AsyncTransactions = true;
  profile.UseValueSets = false;
}

void TransactionTest::TearDown() {
  WindowTest::TearDown();
  FreeFormsOwnedBy(Shell.Get());
  Settle();
}

TTransDialogArgs TransactionTest::DialogArgs(TDialogMode mode) {
  return {.owner = Shell.Get(),
          .manager = &Session.Manager(),
          .store = &Session.Store,
          .valueSets = &Session.ValueSets,
          .mode = mode};
}

void TransactionTest::Present(TdlgBaseTransaction& dialog, const TVynParams& params) {
  dialog.RestoreParams(params);
  ShowActive(&dialog);
  Settle();
}

void TransactionTest::ChooseSecurity(TdlgBaseTE* dialog, const QString& secCode, const QString& board) {
  dialog->BoardChanged(Session.Store.Tables().GetTable("BOARDS")->Records().Find({board}));
  dialog->SecurityChanged(Session.Security(secCode, board));
  Settle();
}

TVynParams TransactionTest::Gathered(TdlgBaseTransaction* dialog) {
  TVynParams params;
  dialog->GatherParams(params);
  return params;
}

void TransactionTest::Send(TdlgBaseTransaction* dialog, const QString& button) {
  const QPointer<TdlgBaseTransaction> alive = dialog;
  Click(dialog, button);
  ASSERT_TRUE(WaitFor([&] { return !alive || !alive->Executing(); }));
}

}  // namespace test
