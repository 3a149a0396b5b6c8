#include <gmock/gmock.h>

#include "store/VynData.h"
#include "store/criteria/RecordParams.h"
#include "tests/platform/support/Values.h"

namespace salvent {
namespace {

/// The criteria in order, as "A=1 B=x".
std::string Listed(const TVynParams& params) {
  QStringList pairs;
  for (const TVynParam& param : params) pairs += param.Name() + u'=' + VarToText(param.Value());
  return pairs.join(u' ').toStdString();
}

class RecordParams : public testing::Test {
protected:
  RecordParams() {
    sides->Columns().Add("ID", dtChar);
    sides->Columns().Add("TITLE", dtInteger);
    sides->SetPrimaryKey("ID");
    sides->Insert({"B", 1});
    sides->Insert({"S", 2});

    TVynTable* orders = store.Tables().Add("ORDERS");
    TVynColumnList& columns = orders->Columns();
    columns.Add("SIDE", dtChar);
    columns.Add("PRICE", dtFixed);
    columns.Add("HIDDEN", dtInteger)->SetAttributes({caAllowNull, caZeroEmpty});
    columns.Add("NOTHING", dtInteger);
    columns.Add("SIDETITLE", "SIDES", "SIDE", "ID", "TITLE");
    order = orders->Insert({"B", TFixed(1015, 1), 0});
  }

  TVynStore store{"Criteria"};
  TVynTable* sides = store.Tables().Add("SIDES");
  TVynRecord* order = nullptr;
};

TEST(ParamReference, BeginsWithOnePercentSign) {
  EXPECT_EQ(IsReference("%SECCODE"), (TParamReference{"SECCODE", false}));
  EXPECT_EQ(IsReference("%!BUYSELL"), (TParamReference{"BUYSELL", true}));
  for (const Variant& value : {Variant("%%10"), Variant("SECCODE"), Variant(5)}) EXPECT_FALSE(IsReference(value));
}

TEST(ParamReference, IsMergedFromAnotherList) {
  TVynParams params{{"A", Variant::Array({"%NONE", "%x"})}, {"B", "%NONE"}};
  MergeParams(params, {{"X", 1}});
  EXPECT_EQ(Listed(params), "A=1 B=%NONE");
}

TEST_F(RecordParams, ResolveReferencesAndDropTheEmptyOnes) {
  const Variant either = Variant::Array({"%NOTHING", "%PRICE"});
  TVynParams params{{"P", "%price"}, {"UNKNOWN", "%X"}, {"ZERO", "%HIDDEN"}, {"FIRST", either}};
  params.Put("NEXT", either).SetOption(poSkipNull);
  params.Put("KEPT", "%NOTHING").SetOption(poStoreNull);
  params.Put("OFF", "%PRICE").SetEnabled(false);

  FillParamsFromRecord(params, order, true);

  EXPECT_EQ(Listed(params), "P=101.5 UNKNOWN=%X NEXT=101.5 KEPT= OFF=%PRICE");
}

TEST_F(RecordParams, InvertOnlyALookupWithTwoValues) {
  const TVynParams source{{"SIDE", "%!SIDE"}};
  TVynParams params;
  FillParamsFromRecord(params, source, order);
  EXPECT_EQ(Listed(params), "SIDE=S");

  sides->Insert({"X", 3});
  FillParamsFromRecord(params, source, order);
  EXPECT_EQ(Listed(params), "SIDE=B");
}

TEST_F(RecordParams, ReplaceATargetWithTheResolvedTemplate) {
  TVynParams source{{"A", "%HIDDEN"}, {"B", 5}, {"C", "%NOTHING"}};
  source[0].SetRelation(prGT);
  TVynParams target{{"C", 1}, {"STALE", 2}};

  FillParamsFromRecord(target, source, order);

  EXPECT_EQ(Listed(target), "B=5 A=0");
  EXPECT_EQ(target[1].Relation(), prGT);
}

TEST_F(RecordParams, AreCopiedToAndFromARecord) {
  order->Modify([&] {
    ParamsToRecord({{"HIDDEN", Null}, {"NOTHING", "7"}, {"UNKNOWN", 1}}, order);
    SetVynChar(order, order->Table()->Columns().GetName("SIDE"), u'S');
  });
  TVynParams params{{"STALE", 1}};

  RecordToParams(order, params, false, true);

  EXPECT_EQ(Listed(params), "SIDE=S PRICE=101.5 NOTHING=7");
}

}  // namespace
}  // namespace salvent
