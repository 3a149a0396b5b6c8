#include <gmock/gmock.h>

#include "store/criteria/VynParams.h"
#include "tests/platform/support/Values.h"

namespace salvent {
namespace {

TEST(Params, PutUpdatesAndEnablesTheCriterionOfThatName) {
  TVynParams params;
  params.Put("A", 1).SetEnabled(false);
  EXPECT_FALSE(params.Enabled());

  params.Put("a", 2);

  EXPECT_EQ(params.Count(), 1);
  EXPECT_TRUE(params.Enabled());
  EXPECT_EQ(params.Get("A"), 2);
  EXPECT_TRUE(params.Get("B").IsNull());
}

TEST(Params, StoreAValueThatOnlyRoundsToTheOldOne) {
  TVynParams params{{"PRICE", 100}};
  int updates = 0;
  params.OnUpdate = [&](TVynParam*) { ++updates; };

  params.Put("PRICE", 100);
  EXPECT_EQ(updates, 0);
  params.Put("PRICE", 100.25);

  EXPECT_THAT(params.Get("PRICE"), IsIdenticalTo(100.25));
  EXPECT_EQ(updates, 1);
}

TEST(Params, TurnAnArrayIntoAValueListAndDropMilliseconds) {
  TVynParam param;
  param.SetValue(Variant::Array({1, 2, 3}));
  EXPECT_EQ(GetParamValueCount(param), 3);
  EXPECT_TRUE(param.Value().IsEmpty());

  param.SetValue(Variant::Date(EncodeTime(10, 0, 0, 750)));
  EXPECT_TRUE(param.Items().empty());
  EXPECT_THAT(GetParamValue(param, 0), IsIdenticalTo(Variant::Date(EncodeTime(10, 0, 0))));
}

TEST(Params, SignalABatchOnceEvenWhenItFails) {
  TVynParams params{{"A", 1}};
  std::string log;
  params.AppendHandler(&log, [&](TVynParam*) { log += "handler "; });
  params.AppendHandler(&log, [&](TVynParam*) { log += "twice "; });
  params.OnUpdate = [&](TVynParam*) { log += "list "; };
  TVynParam& param = params[0];
  param.OnChange = [&](TVynParam&) { log += "criterion"; };

  param.Batch([] {});
  EXPECT_THROW(param.Batch([&] {
    param.SetValue(2);
    param.SetRelation(prGT);
    throw EAbort();
  }),
               EAbort);

  EXPECT_EQ(log, "handler list criterion");
}

TEST(Params, MatchByTheirRelation) {
  const Variant list = Variant::Array({1, 2, 3});
  const struct {
    TVynRelation relation;
    Variant value, accepted, rejected;
  } cases[] = {{prEQ, Null, Null, 0}, {prNE, 1, Null, "1"},  {prGT, 1, 2, Null},         {prGE, 1, 1, 0},
               {prLT, 1, 0, Null},    {prLE, 1, 1, 2},       {prCS, "cdе", "ABCDЕ", ""}, {prNS, "", "a", Null},
               {prEN, {}, Null, 0},   {prNN, {}, 0, Null},   {prEE, 1, Null, 2},         {prBW, 5, 10, 4},
               {prEQ, list, 3, Null}, {prNE, list, Null, 2}, {prEE, list, Null, 4}};
  for (const auto& [relation, value, accepted, rejected] : cases) {
    TVynParam param;
    param.SetRelation(relation);
    param.SetValue(value);
    param.SetAddon(10);
    EXPECT_TRUE(param.Valid());
    EXPECT_TRUE(param.Match(accepted) && param.Match(accepted)) << RelationName(relation).toStdString();
    EXPECT_FALSE(param.Match(rejected)) << RelationName(relation).toStdString();
  }

  TVynParam param;
  param.SetRelation(prGT);
  EXPECT_TRUE(param.Empty());
  param.SetValue(list);
  EXPECT_EQ(ErrorOf([&] { param.Match(1); }), "Exception: List matching not implemented for \">\"");
}

TEST(Params, CompareInAnyOrderByMode) {
  TVynParams first{{"A", 1}, {"B", Variant::Array({1, 2})}, {"C", 3}};
  TVynParams second{{"b", Variant::Array({1, 2})}, {"a", 1}};
  first[2].SetOption(poNoCompare);

  EXPECT_TRUE(first.Equal(second, cmComparable));
  EXPECT_FALSE(first.Equal(second, cmVisible));
  second = first;
  EXPECT_TRUE(first.Equal(second));
  EXPECT_EQ(second[2].Collection(), &second);
}

TEST(Params, AreReadFromNameValuePairs) {
  const TVynParams params = StrToVynParamsFmt("A=1;\"B=two words\";A=%d", 3);
  EXPECT_TRUE(params.Equal({{"A", "3"}, {"B", "two words"}}));
}

}  // namespace
}  // namespace salvent
