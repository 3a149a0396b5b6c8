#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "edition/negdeals/OtctResponseManager.h"
#include "engine/UlmarManager.h"
#include "store/criteria/VynParams.h"
#include "tests/ui/toolkit/support/Input.h"

namespace salvent {
namespace {

using namespace testing;

/// A finished transaction with the exchange's one-line answer.
std::shared_ptr<TKelmaExecuteJob> Answered(const QString& transaction, const QString& board, int code,
                                           const char* dealNo, bool success = true) {
  const TVynParams params{{"SECBOARD", board}};
  auto job = std::make_shared<TKelmaExecuteJob>(transaction, &params, TKelmaJobFlags());
  const TQELTransParam number{"ON", dealNo};
  job->Replies.emplace_back(TQELTransReply{QEL_OK, code, "(123) sent", dealNo ? 1 : 0, &number});
  job->Success = success;
  return job;
}

TEST(OtctResponseManager, TakesOverOnlyADealOverTheCounterThatTheCentralCounterpartyIsStillToAnswer) {
  ASSERT_EQ(TUlmarManager::Instance(), nullptr);
  struct Case {
    const char* what;
    std::shared_ptr<TKelmaExecuteJob> job;
    bool taken;
  };
  const Case cases[] = {
      {"a deal over the counter", Answered("NEGDEAL", "OTCT", 123, "100001"), true},
      {"an administrator's swap deal on OTCF", Answered("OPR_NEGDEAL_SWAP", "OTCF", 123, "100002"), true},
      {"a deal on the board of deals", Answered("NEGDEAL", "CNGD", 123, "100003"), false},
      {"a deal answered as entered", Answered("NEGDEAL", "OTCT", 103, "100004"), false},
      {"an answer without the deal's number", Answered("NEGDEAL", "OTCT", 123, nullptr), false},
      {"a deal that failed", Answered("NEGDEAL", "OTCT", 123, "100005", false), false},
      {"an order", Answered("ORDER", "OTCT", 123, "100006"), false},
  };
  TOtctResponseManager& manager = TOtctResponseManager::Instance();
  for (const Case& test : cases) {
    const int before = manager.Count();
    EXPECT_EQ(manager.Handle(*test.job), test.taken) << test.what;
    EXPECT_EQ(manager.Count(), before + (test.taken ? 1 : 0)) << test.what;
  }
  // Without a session nothing more is heard of the deals: their dialogs learn at once what the exchange said.
  EXPECT_TRUE(test::WaitFor([&] { return manager.Count() == 0; }));
}

TEST(OtctResponseManager, HandsTheJobBackOnceAndLeavesItToItsDialogThen) {
  const auto job = Answered("NEGDEAL", "OTCT", 123, "100007");
  TOtctResponseManager& manager = TOtctResponseManager::Instance();
  QObject dialog;
  int calls = 0;
  bool takenAgain = true;
  job->OnDone = {&dialog, [&](TKelmaJob& done) {
                   ++calls;
                   takenAgain = manager.Handle(done);
                 }};
  ASSERT_TRUE(manager.Handle(*job));
  ASSERT_TRUE(test::WaitFor([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(takenAgain);
  EXPECT_TRUE(job->Success);
}

}  // namespace
}  // namespace salvent
