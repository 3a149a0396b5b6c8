#include <tuple>

#include <gmock/gmock.h>

#include "platform/CodePages.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "tests/platform/support/Values.h"

namespace salvent {
namespace {

using testing::ElementsAre;

TEST(Text, FoldsOnlyAsciiInNames) {
  EXPECT_TRUE(SameText(QString("SecCode"), "SECCODE"));
  EXPECT_FALSE(SameText(u"я", u"Я"));
  EXPECT_EQ(TextHash()(u"price"), TextHash()("PRICE"));
  EXPECT_EQ(UpperCase("aя"), "Aя");
}

TEST(Text, CollatesAsADictionary) {
  EXPECT_LT(AnsiCompareStr(u"apple", u"Banana"), 0);
  EXPECT_LT(AnsiCompareStr(u"ёж", u"Жук"), 0);
  EXPECT_LT(AnsiCompareStr(u"", u"a"), 0);
  EXPECT_NE(AnsiCompareStr(u"я", u"Я"), 0);
  EXPECT_EQ(AnsiCompareText(u"я", u"Я"), 0);
}

TEST(Text, SplitsAndJoinsLists) {
  EXPECT_THAT(SplitCommaText(u"a, b c,,\"d, \"\"e\"\"\","), ElementsAre("a", "b", "c", "", "d, \"e\"", ""));
  EXPECT_THAT(SplitDelimitedText(u"a b; c", {.Delimiter = u';', .Strict = true}), ElementsAre("a b", " c"));
  EXPECT_THAT(SplitLines(u"a\r\n\nb\rc\n"), ElementsAre("a", "", "b", "c"));
  for (const QStringList& items : {QStringList{}, QStringList{""}, QStringList{"", "a b", "\"", ",", ""}}) {
    EXPECT_EQ(SplitCommaText(JoinCommaText(items)), items);
  }
}

TEST(Text, KeepsParametersInAList) {
  QStringList list{"Port= 5 ", "Host=a=b", "Portal"};
  EXPECT_EQ(GetParam(list, "PORT"), "5");
  EXPECT_EQ(GetParam(list, "Host"), "a=b");
  EXPECT_FALSE(HasParam(list, "Portal"));

  AppendParam(list, "Host", "c");
  ReplaceParam(list, "Port", "", true);
  EXPECT_THAT(list, ElementsAre("Host=a=b", "Portal", "Port="));
  ReplaceParam(list, "Port", "");
  EXPECT_THAT(list, ElementsAre("Host=a=b", "Portal"));
}

TEST(CodePages, ConvertEveryByteAndMarkWhatTheyLack) {
  EXPECT_EQ(ToAnsi(u"Ёж№€é"), QByteArray("\xA8\xE6\xB9\x88?"));
  EXPECT_EQ(Encode(u"Ёж", TCodePage::Oem866), QByteArray("\xF0\xA6"));
  EXPECT_EQ(UnicodeToAnsi(u'é'), '\0');
  // Without a byte-order mark, in the code page given, or in code page 1251 where the bytes can't be UTF-8.
  const std::tuple<const char*, TCodePage, const char16_t*> texts[] = {
      {"\xEF\xBB\xBFя", TCodePage::Windows1251, u"я"},
      {"\xFF", TCodePage::Windows1251, u"я"},
      {"\xFF", TCodePage::Utf8, u"я"},
      {"\xCF\xF0\xE8\xE2\xE5\xF2;1,5", TCodePage::Utf8, u"Привет;1,5"},
      {"\xD0\x9F\xD1", TCodePage::Utf8, u"П"},
      {"Ok \xF0", TCodePage::Utf8, u"Ok р"},
      {"\xD1", TCodePage::Utf8, u"С"},
      {"Привет;1,5", TCodePage::Utf8, u"Привет;1,5"},
      {"\xA6\xE0", TCodePage::Oem866, u"жр"},
  };
  for (const auto& [bytes, fallback, text] : texts)
    EXPECT_EQ(DecodeText(bytes, fallback), QString::fromUtf16(text)) << bytes;
  for (int code = 0; code < 256; ++code) {
    const char byte = static_cast<char>(code);
    EXPECT_EQ(UnicodeToAnsi(AnsiToUnicode(byte)), byte);
  }
}

TEST(CommandLine, FindsSwitchesAndTheirValues) {
  SetCommandLine({"/DEBUG", "-layout", "/user/a.xml", "-FontSize:12", "-user", "-nss"});
  EXPECT_TRUE(FindCmdLineSwitch("debug"));
  EXPECT_FALSE(FindCmdLineSwitch("debug", "-"));
  EXPECT_FALSE(FindCmdLineSwitch("ns"));
  EXPECT_EQ(FindCmdLineValue("layout"), "/user/a.xml");
  EXPECT_EQ(FindCmdLineValue("fontsize"), "12");
  EXPECT_EQ(FindCmdLineValue("user"), std::nullopt);
  SetCommandLine({});
}

}  // namespace
}  // namespace salvent
