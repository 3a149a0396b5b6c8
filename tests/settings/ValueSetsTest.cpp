#include <gmock/gmock.h>

#include "settings/valuesets/ExternalValueSet.h"
#include "settings/valuesets/SecurityMarks.h"
#include "settings/valuesets/ValueSets.h"
#include "settings/valuesets/ValueSetsFilter.h"
#include "tests/settings/support/SettingsTest.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

TValueSet& AddSet(TValueSets& sets, TValueSetType type) {
  return sets.Add(std::make_unique<TValueSet>(TValueSetInfo{.id = type, .idFields = {"ID"}}));
}

TEST(ValueList, MembershipFollowsTheMode) {
  int changes = 0;
  TValueList list([&] { ++changes; });
  EXPECT_TRUE(list.Include("a"));
  EXPECT_FALSE(list.Include("a"));
  EXPECT_FALSE(list.Contains("A"));

  list.SetExcludeMode(true);
  EXPECT_FALSE(list.Contains("a"));
  EXPECT_TRUE(list.Exclude("b\tc"));
  EXPECT_TRUE(list.Include("a"));
  EXPECT_EQ(list.GetId(0, 1), "c");
  EXPECT_EQ(changes, 3);
}

TEST(ValueSets, HoldOneSetOfEachType) {
  TValueSets sets;
  const TValueSet& securities = AddSet(sets, vstSecs);

  EXPECT_THROW(AddSet(sets, vstSecs), Exception);
  EXPECT_THROW(AddSet(sets, vstFoSecTypes), Exception);
  for (const char* name : {"Secs", "secs", "vstSecs"}) EXPECT_EQ(sets.Find(name), &securities);
  EXPECT_EQ(sets.Find("Nothing"), nullptr);
}

TEST(ValueSets, LoadWhatIsValidAndSaveItInOrder) {
  TValueSets sets;
  AddSet(sets, vstSecs);
  AddSet(sets, vstFirms);
  const TXmlNode document = ParseXml(R"(<datasets><Set Id="TrdAccs"/><Set Id="Secs">
      <Lists><List Board="Z" Exclude="1"><Id>b</Id><Id>a</Id></List><List Board="A"/><List/></Lists>
      <Defaults><Default Board="Z">a</Default><Default Board="M">x</Default></Defaults></Set></datasets>)");

  sets.Load(document);
  EXPECT_FALSE(sets.Modified());
  sets.Save(document);

  EXPECT_EQ(XmlToText(document), XmlToText(ParseXml(R"(<datasets><Set Id="Secs">
      <Lists><List Board="A" Exclude="0"/><List Board="Z" Exclude="1"><Id>a</Id><Id>b</Id></List></Lists>
      <Defaults><Default Board="M">x</Default></Defaults></Set><Set Id="Firms"/></datasets>)")));
}

TEST(ValueSets, CopyingMarksOnlyWhatDiffers) {
  TValueSets sets, edited;
  TValueSet& securities = AddSet(sets, vstSecs);
  TValueSet& firms = AddSet(sets, vstFirms);
  securities.Values().Ensure("B").Include("a");
  edited.CopyFrom(sets);
  sets.ClearModified();

  sets.CopyFrom(edited);
  EXPECT_FALSE(sets.Modified());

  edited.GetSet(vstFirms)->Defaults().SetDefault("B", "F1");
  edited.GetSet(vstSecs)->Values().SetList("B", nullptr);
  sets.CopyFrom(edited);
  EXPECT_TRUE(sets.Modified() && securities.Modified());
  EXPECT_FALSE(firms.Modified());
  EXPECT_TRUE(securities.Contains("B", "anything"));
}

struct BrokerRefs : SettingsTest {
  TValueSetLoadResult Load(const QByteArray& content) {
    Plant("refs.txt", content);
    return set.LoadFromFile(nullptr, settings.Folder + "refs.txt", store);
  }

  TVynStore store{"TE"};
  TestTable boards{store, "BOARDS", "BOARDID key", {{"SPOT"}}};
  TestTable accounts{store, "TRDACC", "FIRMID key, TRDACCID key", {{"F", "ACC"}}};
  TestTable clients{store, "CLIENTCODES", "CLIENTCODE key", {{"C1"}, {"123456789012"}}};
  TestTable refs{store, "SYS_BROKERREFS", "SECBOARD char 4, ACCOUNT char 12, CLIENTCODE char 12, REFERENCE char 14"};
  TValueSets sets;
  TExternalValueSet& set = static_cast<TExternalValueSet&>(
      sets.Add(std::make_unique<TExternalValueSet>(TValueSetInfo{.id = vstBrokerRefs, .table = "SYS_BROKERREFS"})));
};

TEST_F(BrokerRefs, LoadsGoodLinesAndNamesTheBadOnes) {
  const auto result =
      Load("SPOT\tACC\tC1\tgood\r\n\r\nr\tC1\tACC\nNONE\tACC\tC1\tr\n\tWHO\tC1\tr\n\tACC\t123456789012\t12345678\n");

  EXPECT_EQ(result.LinesRead, 5);
  EXPECT_THAT(ValuesOf(refs.get(), "REFERENCE"), ElementsAre("good"));
  EXPECT_THAT(
      SplitLines(result.Errors),
      ElementsAre("Line 3: Invalid number of columns (3), must be 4", "Line 4: Invalid value of SECBOARD column: NONE",
                  "Line 5: Invalid value of ACCOUNT column: WHO",
                  "Line 6: Too large length of CLIENTCODE + REFERENCE column (20), max length 19"));
}

TEST_F(BrokerRefs, RefusesALineWithAValueThatTheColumnWouldChange) {
  // The fourth line's client code is unknown, but no question about it is asked: it couldn't be kept anyway. The
  // fifth line's board is unknown too, which is said first.
  const auto result = Load(QByteArray("\xEF\xBB\xBFSPOT\tACC\tC1\t\xD0\x80\xD0\xB5\xD1\x84\nSPOT\tACC\tC1\t"
                                      "\xD0\xA0\xD0\xB5\xD1\x84\nSPOT\tACC\tC1\tr\0f\n",
                                      57) +
                           "SPOT\tACC\t\xD0\x80"
                           "1\tr\nNONE\tACC\tC1\t\xD0\x80\n");

  EXPECT_THAT(ValuesOf(refs.get(), "REFERENCE"), ElementsAre(QString::fromUtf8("Реф")));
  EXPECT_THAT(SplitLines(result.Errors),
              ElementsAre(QString::fromUtf8("Line 1: Invalid value of REFERENCE column: Ѐеф"),
                          "Line 3: Invalid value of REFERENCE column: r" + QString(QChar(0)) + "f",
                          QString::fromUtf8("Line 4: Invalid value of CLIENTCODE column: Ѐ1"),
                          "Line 5: Invalid value of SECBOARD column: NONE"));
  EXPECT_TRUE(prompts.Shown.empty()) << "a question about a value that couldn't be kept";
}

TEST_F(BrokerRefs, ReadsTheThreeColumnLayoutAndCutsALongReport) {
  const auto result = Load("ref,C1,ACC\n" + QByteArray("SPOT,ACC,C1,r\n").repeated(12));

  EXPECT_THAT(ValuesOf(refs.get(), "ACCOUNT"), ElementsAre("ACC"));
  const QStringList report = SplitLines(result.Errors);
  ASSERT_EQ(report.size(), 11);
  EXPECT_EQ(report.first(), "Line 2: Invalid number of columns (4), must be 3");
  EXPECT_EQ(report.last(), "...");
}

TEST_F(BrokerRefs, AsksAboutUnknownClientsUntilToldNotTo) {
  prompts.Answers = {mrNo, mrYes};
  prompts.WhileShown = [&] { prompts.TicksCheckBox = prompts.Shown.size() == 2; };

  Load("a,X1,ACC\nb,X2,ACC\nc,X3,ACC");

  EXPECT_EQ(prompts.Shown.size(), 2u);
  EXPECT_THAT(ValuesOf(refs.get(), "REFERENCE"), ElementsAre("b", "c"));
}

TEST_F(BrokerRefs, CancellingAnEditRestoresTheTable) {
  Load("kept,C1,ACC");
  set.SetFileName(settings.Folder + "refs.txt");
  TValueSets edited;
  edited.CopyFrom(sets);
  auto& copy = dynamic_cast<TExternalValueSet&>(*edited.GetSet(vstBrokerRefs));
  copy.SetFileName({});
  copy.Unload(store);

  sets.Refresh(nullptr, store, edited);

  EXPECT_THAT(ValuesOf(refs.get(), "REFERENCE"), ElementsAre("kept"));
}

TEST(SecurityMarks, FollowTheTableAndOutliveAbsentSecurities) {
  const TestTable securities("SECBOARD, SECCODE, SYS_CHECKMARK char 1", {{"B", "cleared", Null}, {"B", "new", "C"}});
  const TXmlNode profile = ParseXml(R"(<profile><Securities><Security Code="B;cleared" Mark="A"/>
      <Security Code="B;absent" Mark="I"/><Security Code="B;bad" Mark="J"/><Security Code="bad" Mark="A"/>
      </Securities></profile>)");
  TSecurityPropertyList marks;

  marks.Load(profile);
  marks.Save(profile, *securities);
  marks.Load(profile);

  EXPECT_EQ(marks.Count(), 2);
  EXPECT_EQ(marks.CheckMark("B", "absent"), "I");
  EXPECT_EQ(marks.CheckMark("B", "new"), "C");
}

TEST(ValueSetsFilter, KeepsOnlyMarkedRows) {
  const TestTable rows("CODE, SYS_INVALUESET bool", {{"in", true}, {"out", false}, {"unmarked", Null}});
  const TValueSetsFilter filter(*rows);

  for (const char* code : {"in", "out", "unmarked"}) EXPECT_EQ(filter.Match(rows.Row(code)), code == QString("in"));
}

}  // namespace
}  // namespace salvent
