#include <QBuffer>

#include <gmock/gmock.h>

#include "platform/Streams.h"
#include "platform/Xml.h"
#include "platform/XmlSyntaxError.h"
#include "tests/platform/support/Values.h"
#include "tests/support/Sandbox.h"

namespace salvent {
namespace {

TEST(Xml, SurvivesAFileInEveryCodePage) {
  const QString awkward = " <Я & \"é\">\t?\r\n😀 ";
  const TXmlNode root = TXmlNode::Create("root");
  root.SetAttr("z", awkward);
  root.SetBoolAttr("a", true);
  root.AppendElement("line").SetText(awkward);
  root.AppendElement("line").SetText(" ");
  const QString path = QString::fromStdString(test::NewFolder() / "a.xml");

  for (const TCodePage codePage : {TCodePage::Utf8, TCodePage::Windows1251, TCodePage::Oem866}) {
    SaveXmlFile(root, path, codePage);
    const TXmlNode loaded = LoadXmlFile(path);
    EXPECT_EQ(loaded.Attributes(), root.Attributes());
    EXPECT_EQ(loaded.Child("line").Text(), awkward);
    EXPECT_EQ(XmlToText(loaded), XmlToText(root));
  }
}

TEST(Xml, ReadsAFileInTheEncodingThatItNamesThoughOneOfItsBytesIsDamaged) {
  const QByteArray named = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a n=\"Рубль\xFF\"/>";
  EXPECT_EQ(ParseXmlBytes(named).GetAttr("n"), QString("Рубль") + QChar::ReplacementCharacter);
  const QByteArray unnamed = "<a n=\"\xD0\xF3\xE1\xEB\xFC\"/>";
  EXPECT_EQ(ParseXmlBytes(unnamed).GetAttr("n"), "Рубль") << "code page 1251";
}

TEST(Xml, MovesElementsBetweenDocuments) {
  const TXmlNode target = ParseXml("<t><old/><last/></t>");
  const TXmlNode source = ParseXml("<s><e id='1'/><e id='2' on='True'/></s>");
  const TXmlNode old = target.Child("old");

  target.ReplaceChild(source.FindChild("e", "id", "2"), old);

  EXPECT_EQ(XmlToText(target), "<t><e id=\"2\" on=\"True\"/><last/></t>");
  EXPECT_EQ(source.ChildCount(), 1);
  EXPECT_TRUE(target.Child("e").GetBoolAttr("on"));
  EXPECT_FALSE(old.Parent());
  EXPECT_EQ(old.Name(), "old");
  EXPECT_THROW(target.Child("e").AppendChild(target), EXmlError);
}

TEST(Xml, ReadsAnAbsentNodeAsEmpty) {
  const TXmlNode absent = ParseXml("<a/>").Child("b").Child("c");
  EXPECT_EQ(absent.GetIntAttr("n", 7), 7);
  EXPECT_THROW(absent.NeedAttr("n"), EXmlError);
  EXPECT_THROW(absent.SetAttr("n", "1"), EXmlError);
}

TEST(Xml, RejectsMalformedAndAbsurdlyDeepDocuments) {
  const QString deep = QString("<a>").repeated(100'000) + QString("</a>").repeated(100'000);
  for (const QString& text : {QString(), QString("<a><b></a>"), deep}) EXPECT_THROW(ParseXml(text), EXmlError);

  // Too deep is a fault of the file's syntax, in the line of the element that goes too deep.
  const QString lines = QString("<a>\n").repeated(300) + QString("</a>").repeated(300);
  try {
    ParseXml(lines);
    ADD_FAILURE() << "a document 300 elements deep was read";
  } catch (const EXmlSyntaxError& error) {
    EXPECT_EQ(error.Line, 257);
    EXPECT_EQ(error.Reason, "Elements are nested too deeply");
  }
}

TEST(Streams, ReportFailures) {
  QByteArray bytes("abc");
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);
  EXPECT_THROW(ReadBytes(stream, MAX_INT64), EReadError);
  EXPECT_EQ(ReadValue<std::uint16_t>(stream), 0x6261);
  EXPECT_THROW(ReadValue<std::uint16_t>(stream), EReadError);

  const QString missing = QString::fromStdString(test::NewFolder() / "no" / "file");
  EXPECT_THROW(ReadFile(missing), EFOpenError);
  EXPECT_THROW(WriteFile(missing, "x"), EFCreateError);
}

}  // namespace
}  // namespace salvent
