#include <gmock/gmock.h>

#include "store/criteria/ParamsXml.h"
#include "store/criteria/VynFilter.h"
#include "tests/platform/support/Values.h"

namespace salvent {
namespace {

const QString Stored =
    R"(<Params><Param Name="CODE" text="Я"/>)"
    R"(<Param Name="PRICE" value="1" Enabled="0" Visible="0" Partial="1">)"
    R"(<Alias>Price</Alias><Relate>10</Relate><Addon value="5.5"/></Param>)"
    R"(<Param Name="FIRM"><Relate>11</Relate><Items><Item null="1"/><Item text="7" visible="0"/></Items></Param>)"
    R"(</Params>)";

TEST(ParamsXml, ReadsAndWritesTheStoredForm) {
  TVynParams params;
  StrToParams(Stored, params);

  ASSERT_EQ(params.Count(), 3);
  EXPECT_EQ(params[1].Relation(), prBW);
  EXPECT_THAT(params[1].Addon(), IsIdenticalTo(5.5));
  EXPECT_EQ(params[2].Relation(), prNS);
  EXPECT_THAT(params[2].Items()[1].Value, IsIdenticalTo("7"));

  params.Put("SECRET", 1).SetOption(poStorable, false);
  const QString text = ParamsToStr(params);
  EXPECT_TRUE(text.startsWith(R"(<?xml version="1.0" encoding="windows-1251"?>)"));
  EXPECT_EQ(XmlToText(ParseXml(text)), Stored);
}

/// The document of the general path: the tree of SaveParams, printed in the code page.
QString ThroughTree(const TVynParams& params) {
  const TXmlNode root = TXmlNode::Create("Params");
  SaveParams(root, {}, params);
  return FromAnsi(XmlToBytes(root, TCodePage::Windows1251));
}

TEST(ParamsXml, WritesTheDocumentThatTheTreeGives) {
  const auto list = [](std::initializer_list<std::pair<const char*, Variant>> entries) {
    TVynParams params;
    for (const auto& [name, value] : entries) params.Add(name, value);
    return params;
  };
  struct TCase {
    const char* name;
    TVynParams params;
  };
  std::vector<TCase> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"an order", list({{"BUYSELL", "B"},
                                     {"PRICE", TFixed(981250, 4)},
                                     {"QUANTITY", 10},
                                     {"HIDDEN", 0},
                                     {"CLIENTCODE", Null},
                                     {"WHEN", Variant::Date(46022.5)},
                                     {"RATE", 0.1},
                                     {"FLAG", true},
                                     {"NOTHING", Variant()}})});
  cases.push_back({"marked up", list({{"A&B", R"(<"it's" & 'that'>)"}, {"TABS", "a\tb\nc\rd\x01e\x1f"}})});
  cases.push_back({"beyond the code page", list({{"ЦЕНА", "Ёлка €5 № ™"},
                                                 {"CJK", QStringLiteral(u"中文")},
                                                 {"FACE", QStringLiteral(u"a\U0001F600b")},
                                                 {"HALF", QString(QChar(0xD800)) + "x"},
                                                 {"NUL", QString("ab") + QChar::Null + "cd"}})});
  TVynParams shaped = list({{"ALIASED", 1}, {"BETWEEN", 2}, {"LISTED", Variant()}, {"QUIET", 3}, {"HIDE", 4}});
  shaped[0].SetAlias("Цена <с> \"скидкой\"\t\n\r\x02 &");
  shaped[1].SetRelation(prBW);
  shaped[1].SetAddon(5.5);
  shaped[2].AddItem(Null, true);
  shaped[2].AddItem("a&b", false);
  shaped[2].AddItem(7, true);
  shaped[2].SetRelation(prNS);
  shaped[3].SetEnabled(false);
  shaped[3].SetVisible(false);
  shaped[3].SetOption(poPartial, true);
  shaped[3].SetOption(poFirmId, true);
  shaped[4].SetOption(poStorable, false);
  cases.push_back({"shaped", shaped});
  TVynParams blankAlias = list({{"X", Variant()}});
  blankAlias[0].SetAlias(QString(QChar::Null) + "gone");
  cases.push_back({"bare alias", blankAlias});
  TVynParams disabled = list({{"A", 1}});
  disabled[0].SetEnabled(false);
  cases.push_back({"switched off", disabled});
  TVynParams unstored = disabled;
  unstored[0].SetOption(poStorable, false);
  cases.push_back({"nothing stored", unstored});

  for (const TCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(ParamsToStr(entry.params).toStdString(), ThroughTree(entry.params).toStdString());
  }
}

TEST(ParamsXml, AcceptsOlderAndUnknownForms) {
  TVynParams params;
  StrToParams("<Params><Param/><Param Name='A'><Relate>99</Relate><Value>5</Value></Param></Params>", params);
  ASSERT_EQ(params.Count(), 1);
  EXPECT_EQ(params[0].Relation(), prNN);
  EXPECT_THAT(params.Get("A"), IsIdenticalTo(5));

  for (const char* damaged : {"x", "", "1e99"}) {
    TVynParams read;
    StrToParams(QString("<Params><Param Name='A' value='5'><Relate>%1</Relate></Param><Param Name='B' value='6'/>"
                        "</Params>")
                    .arg(damaged),
                read);
    ASSERT_EQ(read.Count(), 2) << damaged;
    EXPECT_EQ(read[0].Relation(), prNN) << damaged;
    EXPECT_THAT(read.Get("A"), IsIdenticalTo(5)) << damaged;
    EXPECT_THAT(read.Get("B"), IsIdenticalTo(6)) << damaged;
  }
}

TEST(ParamsXml, KeepsUnknownCriteriaOnlyWhenAskedTo) {
  TVynParams params{{"code", "old"}, {"OTHER", 1}};
  LoadParams(ParseXml(Stored), {}, params, plOnlyKnown, [](TVynParam& param) { return param.Name() == "FIRM"; });

  EXPECT_EQ(params.Get("CODE"), "Я");
  EXPECT_TRUE(params.Find("OTHER") && params.Find("FIRM"));
  EXPECT_FALSE(params.Find("PRICE"));
}

TEST(ParamsXml, ReplacesAFilterWithOneSignal) {
  const TXmlNode root = TXmlNode::Create("Window");
  TVynFilter filter;
  filter.Params().Put("A", 1);
  SaveFilter(root, "Filter", filter, true);
  SaveFilter(root, "Filter", TVynFilter(), true);
  EXPECT_EQ(XmlToText(root), R"(<Window><Filter Active="0"><Param Name="A" value="1"/></Filter></Window>)");

  filter.Params().Put("B", 2);
  int changes = 0;
  filter.OnChange = [&] { ++changes; };
  LoadFilter(root, "Absent", filter, true);
  LoadFilter(root, "Filter", filter, true);

  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(filter.Active());
  EXPECT_TRUE(filter.Params().Equal({{"A", 1}}));
}

TEST(MarketType, IsKnownByItsNames) {
  const TXmlNode node = ParseXml("<a Market='fo'/>");
  EXPECT_EQ(LoadMarket(node, mktNone), mktFO);
  SaveMarket(node, mktCurrency);
  EXPECT_EQ(node.GetAttr("Market"), "Currency");
  EXPECT_EQ(LoadMarket({}, mktNone), mktNone);
  EXPECT_EQ(MarketByName("DEPZ"), mktDeposits);
  EXPECT_EQ(MarketByName("depz"), mktAnything);
}

}  // namespace
}  // namespace salvent
