#include <QCoreApplication>
#include <QDir>

#include <gmock/gmock.h>

#include "foundation/translation/TextSources.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "foundation/utils/MoneyFormat.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "tests/support/Sandbox.h"

namespace salvent {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

/// Writes the files into a new folder and returns it.
QString FolderWith(std::initializer_list<std::pair<QString, QByteArray>> files) {
  const QDir root(test::NewFolder());
  for (const auto& [name, content] : files) {
    root.mkpath(QFileInfo(name).path());
    WriteFile(root.filePath(name), content);
  }
  return root.path();
}

struct EnglishTexts : TKelmaResourceTranslator {
  explicit EnglishTexts(const QByteArray& text)
      : TKelmaResourceTranslator(FolderWith({{"English_Core_lng/a.lng", text}})) {
    SetLanguage("English");
  }
};

TEST(Translator, ReadsIniLines) {
  const EnglishTexts texts(
      "\xEF\xBB\xBFstray=1\n[Main]\n ; a=comment\n Key = a=b ;c \r\n[x=2\nЯ=1\n[ Spaced ]\nk=3\n[MAIN]\nя=2");

  EXPECT_EQ(texts.Translate("main", "KEY", ""), "a=b ;c");
  EXPECT_EQ(texts.Translate("Main", "[x", ""), "2");
  EXPECT_EQ(texts.Translate("Main", "Я", ""), "1");
  EXPECT_EQ(texts.FindSection("Main")->size(), 4u);
  EXPECT_TRUE(texts.Contains(" Spaced ", "k"));
  EXPECT_FALSE(texts.Contains("", "stray"));
}

TEST(Translator, ResolvesEscapesAndVariables) {
  const EnglishTexts texts("[Variables]\nbankacc=bank\nnone=\nraw=${x}\\n");
  const std::pair<const char*, const char*> cases[] = {
      {R"(a\N\t\_b)", "a\n\t b"},
      {R"(\\n \x \)", R"(\n \x \)"},
      {"${bankacc} ${ Bankacc } ${BANKACC}", "bank Bank BANK"},
      {"a ${none} b", "a b"},
      {"${none} ${none} b", "b"},
      {"$ {x} $${bankacc}", "$ {x} $bank"},
      {"${raw}", R"(${x}\n)"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(texts.Translate("S", "K", text), expected) << text;

  const std::pair<const char*, const char*> errors[] = {
      {"${ who }", "Unknown variable in translation: \"who\"\n(S\\K)"},
      {"a ${ }", "Empty variable name in translation: \"${ }\"\n(S\\K)"},
      {"a ${b", "Wrong variable name syntax in translation: \"${b\"\n(S\\K)"},
  };
  for (const auto& error : errors) {
    EXPECT_THAT([&] { texts.Translate("S", "K", error.first); }, ThrowsMessage<Exception>(StrEq(error.second)));
  }
}

TEST(Translator, LetsLaterModulesOverrideEarlierOnes) {
  TKelmaResourceTranslator texts(FolderWith({{"Russian_Core_lng/a.lng", "[S]\na=core\nb=core"},
                                             {"Russian_Core_lng/b.lng", "[S]\nd=core"},
                                             {"Russian_Libs_lng/a.lng", "[S]\na=libs\nc=libs"},
                                             {"Russian_RFS_lng/a.lng", "[S]\nb=rfs"},
                                             {"Russian_qraCurrency_lng/a.lng", "[S]\nb=edition"},
                                             {"Klingon_Core_lng/a.lng", ""}}));
  const auto text = [&](const char* key) { return texts.Translate("S", key, "english"); };

  texts.SetLanguage("russian");
  texts.SetLanguage("Klingon");
  EXPECT_THAT((QStringList{text("a"), text("b"), text("c"), text("d")}),
              ElementsAre("core", "edition", "libs", "core"));
  EXPECT_EQ(texts.LocaleName(), "ru-RU");
  EXPECT_THAT(texts.Enumerate(), ElementsAre("English", "Russian"));

  EXPECT_EQ(texts.Replace("S", "a", "mine"), "core");
  texts.SetLanguage("russian");
  EXPECT_EQ(text("a"), "mine");
  texts.SetLanguage("Ukrainian");
  EXPECT_EQ(text("a"), "english");
}

TEST(Translator, FindsLanguageFilesBelowAFolder) {
  TKelmaFileTranslator texts;
  texts.SetLanguage("Ukrainian");
  texts.SetFilePath(FolderWith({{"deep/er/Ukrainian.Core.lng", "[S]\nk=так"}, {"Ukrainian.lng", "[S]\nk=no"}}));
  EXPECT_EQ(texts.Translate("S", "k", ""), "так");
}

TEST(Translator, EveryShippedLanguageDefinesTheVariables) {
  TKelmaResourceTranslator texts;
  ASSERT_THAT(texts.Enumerate(), ElementsAre("English", "Russian", "Ukrainian"));
  for (const QString& language : texts.Enumerate()) {
    texts.SetLanguage(language);
    EXPECT_NO_THROW(texts.Translate("", "", "${bankacc} ${curr_id} ${curr_sname} ${cb_name}"));
  }
}

TEST(Translator, GivesTheProgramsDatesAndNumbersTheConventionsOfItsLanguage) {
  const TDateTime march = EncodeDate(2024, 3, 5);
  Translator().SetLanguage("Russian");
  const QString russian = FormatDateTime("ddd d mmmm", march);
  const QString russianAmount = FormatMoney(Currency::FromDouble(1e6), 2);
  Translator().SetLanguage("English");

  EXPECT_EQ(russian, "вт 5 марта");
  EXPECT_EQ(russianAmount, u"1\u00A0000\u00A0000,00");
  EXPECT_EQ(FormatDateTime("ddd d mmmm", march), "Tue 5 March");
  EXPECT_EQ(FormatMoney(Currency::FromDouble(1e6), 2), "1,000,000.00");
}

TEST(Translator, PutsQtsOwnTextsInItsLanguage) {
  Translator().SetLanguage("Russian");
  const QString russian = QCoreApplication::translate("QPlatformTheme", "Cancel");
  Translator().SetLanguage("English");

  EXPECT_EQ(russian, "Отмена");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST(Texts, FallBackToEnglishAndFillTheirArguments) {
  constexpr TText Saved{"TestSaved", "%d %[order;orders] saved to %s"};
  EXPECT_EQ(Saved.Plural(2, "a.txt"), "2 orders saved to a.txt");
  EXPECT_EQ(TranslateConst("demomode"), " [DEMO]");
  EXPECT_EQ(TranslateConst("Unregistered"), "");
}

TEST(WordForms, ChoosesByCountAndGender) {
  const std::tuple<const char*, const char*, std::vector<int>> cases[] = {
      {"%[a;b]", "a", {1, 21, 101, 111}},
      {"%[a;b]", "b", {0, 2, 11, -1}},
      {"%[a;b;c]", "a", {1, 21, 101}},
      {"%[a;b;c]", "b", {2, 4, 22, 104, -2}},
      {"%[a;b;c;d]", "c;d", {0, 5, 11, 14, 20, 112}},
      {"] [x] %[a]", "] [x] a", {7}},
      {"%[a;b", "%[a;b", {1}},
  };
  for (const auto& [text, expected, counts] : cases) {
    for (const int count : counts) EXPECT_EQ(Pluralize(text, count), expected) << text << count;
  }
  EXPECT_EQ(Pluralize("%[a;b] %[c;d]", {2, 1}), "b c");
  EXPECT_THROW(Pluralize("%[a;%[b]]", 1), Exception);
  EXPECT_EQ(Genderize("x%(a;b;c;d)", wgNeutral), "xc");
  EXPECT_EQ(Genderize("x%(a;b)", wgplural), "xa");
}

}  // namespace
}  // namespace salvent
