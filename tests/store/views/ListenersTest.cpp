#include <optional>

#include <gmock/gmock.h>

#include "tests/store/support/EventLog.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Observer : IVynObserver {
  void Notify(const TNotification& notification) override { OnNotify(notification); }

  std::function<void(const TNotification&)> OnNotify;
};

class Listeners : public testing::Test {
protected:
  /// Does something at the view's first record event.
  void AtFirstEvent(std::function<void()> action) {
    link.OnHandle = [action](TVynView*, const TVynEvent& event) mutable {
      if (event.Origin && action) std::exchange(action, nullptr)();
    };
  }

  Observer observer;
  TestTable prices{"CODE key, PRICE", {{"a", 1}, {"b", 2}, {"c", 3}}};
  TVynViewPtr view = prices->Select("PRICE");
  TVynViewHandler link{view.get(), nullptr};
  EventLog later{view.get()};
  EventLog other{prices.View("PRICE desc")};
};

TEST_F(Listeners, HearEveryChangeInOrderWhenOneOfThemPostsTheSameRecord) {
  AtFirstEvent([&] { prices.Set("a", "PRICE", 2); });
  prices.Set("a", "PRICE", 4);

  EXPECT_THAT(later, ElementsAre(Updated(0, 2), Updated(2, 0)));
  EXPECT_THAT(other, ElementsAre(Updated(2, 0), Updated(0, 1)));
}

TEST_F(Listeners, MayDeleteTheRecordThatIsBeingPosted) {
  AtFirstEvent([&] { prices->Delete({"a"}); });
  EXPECT_EQ(prices->Upsert({"a", 4}), nullptr);

  EXPECT_THAT(later, ElementsAre(Updated(0, 2), Deleted(2)));
}

TEST_F(Listeners, MayFreeTheirView) {
  AtFirstEvent([&] { view.reset(); });
  prices.Set("a", "PRICE", 4);

  EXPECT_THAT(later, ElementsAre(SourceChanged()));
  EXPECT_THAT(other, ElementsAre(Updated(2, 0)));
}

TEST_F(Listeners, MayFreeTheirViewWhileTheyHearAChangeThatOneOfThemMade) {
  int heard = 0;
  link.OnHandle = [&](TVynView*, const TVynEvent& event) {
    if (!event.Origin) return;
    if (++heard == 1) {
      prices.Set("a", "PRICE", 2);
    } else {
      view.reset();
    }
  };
  prices.Set("a", "PRICE", 4);

  EXPECT_EQ(heard, 2);
  EXPECT_THAT(later, ElementsAre(Updated(0, 2), SourceChanged()));
  EXPECT_THAT(other, ElementsAre(Updated(2, 0), Updated(0, 1)));
}

TEST_F(Listeners, MayAddAndFreeOtherViewsWhileAChangeIsDelivered) {
  TVynViewPtr doomed = prices->Select("CODE desc");
  EventLog doomedEvents(doomed.get());
  TVynView* added = nullptr;
  AtFirstEvent([&] {
    doomed.reset();
    added = prices.View("PRICE desc");
  });
  prices.Set("a", "PRICE", 4);
  EventLog addedEvents(added);
  prices.Set("b", "PRICE", 5);

  EXPECT_THAT(later, ElementsAre(Updated(0, 2), Updated(0, 2)));
  EXPECT_THAT(other, ElementsAre(Updated(2, 0), Updated(2, 0)));
  EXPECT_THAT(doomedEvents, ElementsAre(SourceChanged()));
  EXPECT_THAT(addedEvents, ElementsAre(Updated(2, 0)));
  EXPECT_THAT(ValuesOf(added, "CODE"), ElementsAre("b", "a", "c"));
}

TEST_F(Listeners, MayFreeTheTable) {
  AtFirstEvent([&] { delete prices.get(); });
  prices.Row("a")->Delete();

  EXPECT_FALSE(view);
  EXPECT_THAT(other, ElementsAre(Deleted(2), SourceChanged()));
}

TEST_F(Listeners, AllHearOfAChangeAlthoughOneThrows) {
  AtFirstEvent([] { throw EVynError("link"); });
  observer.OnNotify = [](const TNotification& notification) {
    if (notification.Action == acConfirmDelete) throw EVynError("observer");
  };
  prices->AppendObserver(&observer);

  EXPECT_EQ(VynErrorOf([&] { prices->Delete({"a"}); }), "observer");
  prices->RemoveObserver(&observer);

  EXPECT_THAT(later, ElementsAre(Deleted(0)));
  EXPECT_THAT(other, ElementsAre(Deleted(2)));
}

TEST_F(Listeners, LeaveTheViewsInOrderWhenAnObserverPostsBeforeTheyHaveHeard) {
  observer.OnNotify = [&](const TNotification& notification) {
    if (notification.Action != acConfirmUpdate) return;
    EXPECT_EQ(prices.Row("a")->GetOldN("PRICE"), 1);
    prices->RemoveObserver(&observer);
    prices.Set("a", "CODE", "z");
  };
  prices->AppendObserver(&observer);
  prices.Set("a", "PRICE", 4);

  EXPECT_THAT(ValuesOf(view.get(), "CODE"), ElementsAre("b", "c", "z"));
  EXPECT_THAT(ValuesOf(prices->PrimaryView(), "CODE"), ElementsAre("b", "c", "z"));
}

TEST_F(Listeners, ObserveEachChangeBeforeAndAfterAndMayRefuseIt) {
  std::vector<TVynAction> actions;
  observer.OnNotify = [&](const TNotification& notification) {
    actions.push_back(notification.Action);
    if (notification.Action == acPrepareDelete) throw EVynError("no");
  };
  prices->AppendObserver(&observer);

  prices->Insert({"d", 4});
  prices.Set("d", "PRICE", 5);
  prices.Row("d")->SetRowFlags(rfHighlight);
  EXPECT_EQ(VynErrorOf([&] { prices->Delete({"d"}); }), "no");
  prices->RemoveObserver(&observer);

  EXPECT_THAT(actions, ElementsAre(acPrepareInsert, acConfirmInsert, acPrepareUpdate, acConfirmUpdate, acStatusChanged,
                                   acPrepareDelete));
  EXPECT_EQ(view->Records().Count(), 4);
}

/// The table's key view and one with a handler of its own, neither of which has a link at first.
TEST(UnheardViews, FollowTheirRecordsAskTheirHandlersAndCountTheChangesOfAFrozenTable) {
  TestTable prices{"CODE key, PRICE", {{"a", 1}, {"b", 2}, {"c", 3}}};
  TVynView* handled = prices.View("PRICE");
  int asked = 0;
  handled->SetOnAccept([&](TVynView*, TVynRecord* record, bool& accept) {
    ++asked;
    accept = record->GetDataN("PRICE").ToInt() < 5;
  });
  asked = 0;
  prices.Set("a", "PRICE", 4);
  prices.Set("b", "PRICE", 6);
  prices.Set("c", "CODE", "0");

  EXPECT_EQ(asked, 3);
  EXPECT_THAT(ValuesOf(handled, "CODE"), ElementsAre("0", "a"));
  EXPECT_THAT(ValuesOf(prices->PrimaryView(), "CODE"), ElementsAre("0", "a", "b"));

  std::optional<EventLog> heard;
  {
    const TVynLoadScope frozen(*prices);
    prices.Set("b", "PRICE", 7);
    heard.emplace(prices->PrimaryView());
    prices.Set("b", "PRICE", 8);
    EXPECT_THAT(*heard, IsEmpty());
  }
  EXPECT_THAT(*heard, ElementsAre(StatusChanged(2)));

  heard.reset();
  prices.Set("a", "PRICE", 1);
  EventLog later(prices->PrimaryView());
  prices.Set("a", "CODE", "x");
  EXPECT_THAT(later, ElementsAre(Updated(1, 2)));
  EXPECT_THAT(ValuesOf(handled, "CODE"), ElementsAre("x", "0"));
}

/// A handler may edit the record whose post the views are being told of: a view that comes after it and hears no one
/// still moves the record by the prices that the post wrote.
TEST(UnheardViews, FollowARecordThatAHandlerEditsWhileItsPostIsTold) {
  TestTable prices{"CODE key, PRICE", {{"a", 1}, {"b", 2}, {"c", 3}}};
  TVynRecord* edited = nullptr;
  prices.View("CODE", "PRICE > 0")->SetOnAccept([&](TVynView*, TVynRecord* record, bool&) {
    if (edited == nullptr && record->GetDataN("PRICE").ToInt() == 9) (edited = record)->Edit();
  });
  TVynView* byPrice = prices.View("PRICE");
  prices.Set("a", "PRICE", 9);

  ASSERT_EQ(edited, prices.Row("a"));
  EXPECT_THAT(ValuesOf(byPrice, "CODE"), ElementsAre("b", "c", "a"));
  edited->Cancel();
  EXPECT_THAT(ValuesOf(byPrice, "CODE"), ElementsAre("b", "c", "a"));
}

TEST(Sextons, HearOfDestroyedRecordsAndTables) {
  struct Sexton : IVynSexton {
    void SubjectDestroyed(TVynItem* subject) override { Subjects.push_back(subject); }
    std::vector<TVynItem*> Subjects;
  } sexton;
  std::vector<TVynItem*> expected;
  {
    TestTable table("A", {{1}, {2}});
    table->AppendSexton(&sexton);
    table->AppendDeacon(&sexton);
    expected = {table.Row(2), table.Row(1), table.get()};
  }
  EXPECT_EQ(sexton.Subjects, expected);
}

}  // namespace
}  // namespace salvent
