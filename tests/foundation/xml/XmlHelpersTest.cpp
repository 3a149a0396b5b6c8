#include <gmock/gmock.h>

#include "foundation/xml/XmlObjects.h"
#include "foundation/xml/XmlUtils.h"
#include "platform/Exceptions.h"

namespace salvent {
namespace {

using testing::ElementsAre;

TEST(XmlValues, ComeBackAsTheyWereSaved) {
  for (const Variant& value : {Variant("42"), Variant(""), Variant(42), Variant(Null)}) {
    const TXmlNode node = TXmlNode::Create("v");
    SaveValue(node, value);
    const Variant loaded = LoadValue(node, "default");
    EXPECT_EQ(loaded, value);
    EXPECT_EQ(loaded.IsString(), value.IsString());
  }
}

TEST(XmlValues, AreAlsoReadFromOlderShapes) {
  EXPECT_EQ(LoadInteger(ParseXml("<v>7</v>"), 0), 7);
  EXPECT_EQ(LoadInteger(ParseXml("<v/>"), 3), 3);
  EXPECT_TRUE(LoadValue(ParseXml("<v type='null'>7</v>")).IsNull());
  EXPECT_EQ(LoadValue(ParseXml("<v value='1' text='t'/>")), Variant("t"));
  EXPECT_THROW(LoadInteger(ParseXml("<v>word</v>"), 0), EVariantError);
  EXPECT_EQ(LoadIntegerDef(ParseXml("<v>word</v>"), 4), 4);
  EXPECT_EQ(LoadIntegerDef(ParseXml("<v>1e99</v>"), 4), 4);
  EXPECT_EQ(LoadIntegerDef(ParseXml("<v>-7</v>"), 4), -7);

  const TXmlNode options = ParseXml("<o><On value='True'/></o>");
  SetChildValue(options, "On", false);
  EXPECT_FALSE(LoadBoolean(options.Child("On"), true));
}

TEST(XmlBounds, SnapToTheParentUnlessTooLittleIsLeft) {
  const TXmlNode node = ParseXml("<b x='100' w='400' snapright='1'/>");
  QRect bounds(0, 5, 10, 20);
  LoadBounds(node, bounds, true, QRect(0, 0, 600, 600));
  EXPECT_EQ(bounds, QRect(100, 5, 500, 20));
  LoadBounds(node, bounds, true, QRect(0, 0, 150, 600));
  EXPECT_EQ(bounds.width(), 400);
}

TEST(XmlObjects, SaveAndLoadTheChosenProperties) {
  QString name = "n", title = "t";
  int size = 1;
  const TPublished object{{"Name", name}, {"Title", title}, {"Font", TPublished{{"Size", size}}}};
  const TXmlNode node = ParseXml("<o stale='1'><Old/></o>");
  const auto xml = [](const char* text) { return XmlToText(ParseXml(text)); };

  SaveObject(node, object);
  EXPECT_EQ(XmlToText(node), xml("<o><Title text='t'/><Font><Size value='1'/></Font></o>"));
  SaveObject(node, object, "Title,Name, Font");
  EXPECT_EQ(XmlToText(node), xml("<o><Title text='t'/><Name text='n'/></o>"));

  LoadObject(ParseXml("<o><Name text='m'/><Font><Size>9</Size></Font></o>"), object);
  EXPECT_EQ(std::tie(name, title, size), std::tuple("m", "t", 9));
}

TEST(XmlStrings, AnEmptyListRemovesItsElement) {
  const TXmlNode node = TXmlNode::Create("root");
  SaveStrings(node, {"old"}, "List", "Item");
  SaveStrings(node, {"b", "a"}, "List", "Item");
  EXPECT_THAT(LoadStrings(node, "List", "Item"), ElementsAre("b", "a"));
  SaveStrings(node, {}, "List", "Item");
  EXPECT_EQ(node.ChildCount(), 0);
}

}  // namespace
}  // namespace salvent
