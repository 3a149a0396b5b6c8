#include <set>

#include <gmock/gmock.h>

#include "foundation/translation/Translator.h"
#include "platform/Format.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/transactions/packets/MultipleExecuteDialog.h"

namespace test {
namespace {

using namespace salvent;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

struct MultipleExecute : TransactionTest {
  TOwned<TdlgMultipleExecute> Orders(int count) {
    auto dialog = CreateOwned<TdlgMultipleExecute>(nullptr, Session.Manager());
    for (int lots = 1; lots <= count; ++lots) dialog->Add(Session.Order("B", 90, lots));
    return dialog;
  }
  void LetItRun() {
    Modals.Drive([](TForm&) {});
  }
  /// Enters an order of a lot of each security of the view that the filter accepts, those of the greatest code first.
  void EnterForEach(const TVynView& view, const TRecordFilter& filter = {},
                    const std::function<QString(const TVynRecord&)>& nameRow = {}) {
    TdlgMultipleExecute::MassExecute(
        nullptr, {.transName = "ORDER",
                  .params = Session.Order("B", 12, 1, "%SECCODE"),
                  .prompt = "enter %d %[order;orders]",
                  .confirmFlags = cfAlways,
                  .view = &view,
                  .filter = filter,
                  .compare = [](auto& a, auto& b) { return VarCompareValue(b.Get("SECCODE"), a.Get("SECCODE")); },
                  .nameRow = nameRow});
  }
  auto Sent() { return Session.Simulator.Transactions("ORDER"); }
};

TEST_F(MultipleExecute, GoesOnAfterAFailureAndListsIt) {
  LetItRun();
  EXPECT_TRUE(Orders(2)->Execute("ORDER", false));
  EXPECT_THAT(Modals.Shown(), SizeIs(1));

  const auto dialog = Orders(3);
  std::next(dialog->TransList.begin())->Put("ACCOUNT", "NOBODY");
  LetItRun();
  Modals.Answer(mrClose);
  EXPECT_FALSE(dialog->Execute("ORDER", false));
  EXPECT_THAT(Sent(), SizeIs(5));
  EXPECT_THAT(Modals.LastText().toStdString(),
              AllOf(HasSubstr("Executed with errors"), HasSubstr("3 of 3"), HasSubstr("#2: ")));

  // Russian writes its own sign before a number.
  const ScopedLanguage russian("Russian");
  EXPECT_EQ(TdlgMultipleExecute::NumberedId(12, "USDRUB_TOM"), "№\u00A012 (USDRUB_TOM)");
  const auto again = Orders(2);
  std::next(again->TransList.begin())->Put("ACCOUNT", "NOBODY");
  QStringList progress;
  Modals.Drive([&](TForm& form) {
    progress = {TextOf(&form, "Totals"), TextOf(&form, "Success"), TextOf(&form, "Errors"), TextOf(&form, "Stop")};
  });
  Modals.Answer(mrClose);
  EXPECT_FALSE(again->Execute("ORDER", false));
  EXPECT_EQ(progress.join(" | ").toStdString(), "Исполнено: | Успешно: | С ошибкой: | Остановить");
  // The box of the details gives its text with the no-break space as a plain one.
  EXPECT_THAT(Modals.LastText().toStdString(), AllOf(HasSubstr("Выполнено с ошибками"), HasSubstr("№ 2: ")));
}

TEST_F(MultipleExecute, StopsAfterTheAnswerOnItsWay) {
  Session.Simulator.Trading().Inject(simulator::Fault::Stall().On(simulator::Request::Transaction).After(1));
  Modals.Drive([&](TForm& form) {
    ASSERT_TRUE(WaitFor([&] { return TextOf(&form, "SuccessNum") == "1"; }));
    Press(&form, "Escape");
    Session.Simulator.Trading().Resume();
  });
  Modals.Answer(mrClose);

  EXPECT_FALSE(Orders(5)->Execute("ORDER", false));
  EXPECT_THAT(Sent(), SizeIs(2));
  EXPECT_THAT(Modals.LastText().toStdString(), AllOf(HasSubstr("Interrupted"), HasSubstr("2 of 5")));
}

TEST_F(MultipleExecute, SendsOneTransactionForEachAcceptedRowInOrder) {
  const TVynViewPtr view = Session.Security()->Table()->Select({}, "FACEUNIT='CNY'");
  Modals.Drive([](TForm& form) {
    EXPECT_EQ(TextOf(&form, "reSubject"), "Do you really want to enter 2 orders?");
    Click(&form, "Ok");
  });
  LetItRun();
  Modals.Answer(mrClose);

  EnterForEach(*view);

  ASSERT_THAT(Sent(), SizeIs(2));
  EXPECT_EQ(Sent()[0].params.at("SECCODE"), "CNYRUB_TOM");
}

TEST_F(MultipleExecute, NamesTheRowsUnderTheQuestionInTheOrderOfSendingAndCountsThoseBeyondTheFirstTen) {
  const TVynViewPtr view = Session.Security()->Table()->Select({}, {});
  const int count = view->Records().Count();
  ASSERT_GT(count, 11);
  QStringList codes;
  for (const TVynRecord* row : view->Records()) codes.append(row->AsString("SECCODE"));
  std::ranges::sort(codes, std::greater());
  const auto ask = [&](const TRecordFilter& filter) {
    QString asked;
    Modals.Drive([&](TForm& form) {
      asked = TextOf(&form, "reSubject");
      Click(&form, "Cancel");
    });
    EnterForEach(*view, filter, [](const TVynRecord& row) { return row.AsString("SECCODE"); });
    return asked;
  };

  EXPECT_EQ(ask({}).toStdString(), (Format("Do you really want to enter %d orders?\n\n", count) +
                                    codes.first(10).join('\n') + Format("\nand %d more", count - 10))
                                       .toStdString());
  // An eleventh name takes the line that would have counted it.
  std::set<const TVynRecord*> eleven;
  for (int row = 0; row < 11; ++row) eleven.insert(view->Records()[row]);
  EXPECT_THAT(ask([&](TVynRecord* row, const TVynParams*) { return eleven.contains(row); }).split('\n'), SizeIs(13));
  EXPECT_THAT(Sent(), IsEmpty()) << "nothing is sent when the answer is no";
}

}  // namespace
}  // namespace test
