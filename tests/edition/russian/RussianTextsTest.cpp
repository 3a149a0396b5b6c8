// The texts that the code declares and the English resources hold have their Russian, written as Russian is.

#include <map>
#include <memory>
#include <set>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "foundation/translation/Consts.h"
#include "foundation/translation/TextSources.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "tests/edition/russian/RussianWords.h"

namespace salvent {
namespace {

/// The Russian file for the texts declared in a source file: the one of its layer.
QString FileOfLayer(const QString& sourcePath) {
  const QString layer = sourcePath.section('/', 0, 0);
  static const std::map<QString, QString> files{
      {"admin", "Admin.lng"},       {"edition", "Edition.lng"}, {"engine", "Engine.lng"},
      {"foundation", "Common.lng"}, {"market", "Market.lng"},   {"plugins", "Plugins.lng"},
      {"reports", "Reports.lng"},   {"risk", "Risk.lng"},       {"settings", "Settings.lng"},
      {"store", "Store.lng"},       {"tools", "Tools.lng"},     {"ui", "Interface.lng"},
      {"platform", "Common.lng"}};
  const auto file = files.find(layer);
  return Edition + (file == files.end() ? "Common.lng" : file->second);
}

/// A C++ string literal, or several in a row, as the program sees it.
QString Literal(const QString& source) {
  static const QRegularExpression part(R"re("((?:[^"\\]|\\.)*)")re");
  QString text;
  for (auto match = part.globalMatch(source); match.hasNext();) text += match.next().captured(1);
  return text.replace(R"(\")", R"(")").replace(R"(\\)", R"(\)");
}

struct TDeclared {
  QString source;
  QString section;
  QString name;
  QString english;
};

TDeclared Declared(const QString& source, const QRegularExpressionMatch& found) {
  if (found.captured(3).isEmpty()) return {source, "Consts", found.captured(1), Literal(found.captured(2))};
  return {source, found.captured(1), Literal(found.captured(2)), Literal(found.captured(3))};
}

/// The texts that the terminal declares in its code: the named texts and the tables of named constants.
QList<TDeclared> DeclaredTexts() {
  // A text is a name and its English, or a section, a name and its English; the English may be split in parts.
  static const QString literals = R"re(((?:"(?:[^"\\]|\\.)*"\s*)+))re";
  static const QString item = R"re(\{\s*"([^"]*)"\s*,\s*)re" + literals + R"re((?:,\s*)re" + literals + R"re()?\})re";
  static const QRegularExpression text(R"re(TText(?:\s+\w+)?\s*)re" + item);
  // A section may be named by a constant of the file: TText Name{Section, "Key", "English"}, or such a text in a table
  // of texts and what goes with each, {{Section, "Key", "English"}, ...}.
  static const QRegularExpression named(R"re(\{\s*(\w+)\s*,\s*"([^"]*)"\s*,\s*)re" + literals + "\\}");
  static const QRegularExpression sectionName(R"re(constexpr\s+char\s+(\w+)\[\]\s*=\s*"([^"]*)")re");
  static const QRegularExpression list(R"re(TText\s+\w+\[\]\s*=\s*\{(.*?)\};)re",
                                       QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression listed(item);
  static const QRegularExpression table(R"re(TConsts\("(\w+)",\s*\w+\))re");
  static const QRegularExpression constant(R"re(\{\s*"(\w+)"\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\})re");
  QList<TDeclared> declared;
  for (const QString layer : {"admin", "edition", "engine", "foundation", "market", "plugins", "reports", "risk",
                              "settings", "store", "tools", "ui"}) {
    for (QDirIterator it(SourceRoot + '/' + layer, {"*.cpp", "*.h"}, QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
      const QString path = it.next();
      if (!it.fileInfo().isFile()) continue;
      const QString relative = path.mid(SourceRoot.size() + 1);
      const QString code = ReadSource(path);
      for (auto match = text.globalMatch(code); match.hasNext();) {
        declared << Declared(relative, match.next());
      }
      std::map<QString, QString> sections;
      for (auto match = sectionName.globalMatch(code); match.hasNext();) {
        const auto found = match.next();
        sections[found.captured(1)] = found.captured(2);
      }
      for (auto match = named.globalMatch(code); match.hasNext();) {
        const auto found = match.next();
        if (const auto section = sections.find(found.captured(1)); section != sections.end())
          declared << TDeclared{relative, section->second, found.captured(2), Literal(found.captured(3))};
      }
      for (auto match = list.globalMatch(code); match.hasNext();) {
        for (auto item = listed.globalMatch(match.next().captured(1)); item.hasNext();) {
          declared << Declared(relative, item.next());
        }
      }
      if (const auto owner = table.match(code); owner.hasMatch()) {
        for (auto match = constant.globalMatch(code); match.hasNext();) {
          const auto found = match.next();
          declared << TDeclared{relative, owner.captured(1), found.captured(1), Literal(found.captured(2))};
        }
      }
    }
  }
  return declared;
}

/// The language texts of every module in one language.
TKelmaTranslator& Texts(const QString& language) {
  static std::map<QString, std::unique_ptr<TKelmaTranslator>> texts;
  auto& translator = texts[language];
  if (!translator) {
    translator = std::make_unique<TKelmaResourceTranslator>();
    translator->SetLanguage(language);
  }
  return *translator;
}

/// A text of the Russian resources that is missing or still holds English words. Qt's names of keys
/// ("QShortcut.Return") read in Russian as the keys are labelled, in Latin letters, and need only to be there.
bool StillEnglish(const QString& section, const QString& key, const QString& english) {
  if (EnglishWords(english).isEmpty()) return false;
  const TKelmaTranslator& russian = Texts("Russian");
  if (!russian.Contains(section, key)) return true;
  const bool keyName = section == u"Qt" && key.startsWith(u"QShortcut.");
  return !keyName && !EnglishWords(russian.Translate(section, key, english)).isEmpty();
}

TEST(RussianTexts, EveryTextDeclaredInCodeHasItsRussian) {
  QList<TUntranslated> found;
  const QList<TDeclared> declared = DeclaredTexts();
  ASSERT_GT(declared.size(), 300);
  for (const TDeclared& text : declared) {
    if (StillEnglish(text.section, text.name, text.english))
      found << TUntranslated{FileOfLayer(text.source), text.section, text.name, text.english};
  }
  ExpectRussian(found, "texts declared in code are");
}

TEST(RussianTexts, EveryTextOfTheEnglishResourcesHasItsRussian) {
  QList<TUntranslated> found;
  for (const QString& module : QDir(":/lang").entryList({"English_*_lng"}, QDir::Dirs)) {
    const QDir english(":/lang/" + module);
    const QString russian = "Russian" + module.mid(QString("English").size()) + '/';
    for (const QString& file : english.entryList(QDir::Files)) {
      QFile text(english.filePath(file));
      ASSERT_TRUE(text.open(QIODevice::ReadOnly));
      const QString lines = QString::fromUtf8(text.readAll());
      TKelmaTranslateSections sections;
      sections.SetStrings(lines);
      std::set<QString, TextLess> names;
      for (const QString& line : lines.split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith('[') && trimmed.endsWith(']')) names.insert(trimmed.mid(1, trimmed.size() - 2));
      }
      for (const QString& name : names) {
        for (const auto& [key, value] : *sections.FindSection(name)) {
          if (StillEnglish(name, key, value)) found << TUntranslated{russian + file, name, key, value};
        }
      }
    }
  }
  ExpectRussian(found, "texts of the English resources are");
}

// The form's localisation reaches what the form holds when it is made, not a caption that its code sets later, on a
// grid's column for instance: such a caption is a declared text, so that the language has its say.
TEST(RussianTexts, NoCaptionOfAControlIsSetInCodeInEnglish) {
  static const QRegularExpression literalCaption(R"re((?:->|\.)SetCaption\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re");
  QStringList found;
  for (const QString layer : {"admin", "edition", "plugins", "tools", "ui"}) {
    for (QDirIterator it(SourceRoot + '/' + layer, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
      const QString path = it.next();
      for (auto match = literalCaption.globalMatch(ReadSource(path)); match.hasNext();) {
        const QString caption = Literal(match.next().captured(1));
        if (!EnglishWords(caption).isEmpty()) found << path.mid(SourceRoot.size() + 1) + ": " + caption;
      }
    }
  }
  EXPECT_TRUE(found.isEmpty()) << "captions set in code in English:\n" << found.join('\n').toStdString();
}

struct TResourceLine {
  QString place;  ///< The module and the file, as "Russian_qraCurrency_lng/Common.lng: ".
  QString key;
  QString value;
};

/// The texts of the Russian resources, without their comments.
QList<TResourceLine> RussianResourceLines() {
  QList<TResourceLine> lines;
  for (const QString& module : QDir(":/lang").entryList({"Russian_*_lng"}, QDir::Dirs)) {
    const QDir russian(":/lang/" + module);
    for (const QString& file : russian.entryList(QDir::Files)) {
      QFile text(russian.filePath(file));
      if (!text.open(QIODevice::ReadOnly)) ADD_FAILURE() << file.toStdString() << " can't be read";
      for (const QString& line : QString::fromUtf8(text.readAll()).split('\n')) {
        if (line.startsWith(';') || !line.contains('=')) continue;
        lines.append({module + '/' + file + ": ", line.section('=', 0, 0), line.section('=', 1).remove('\r')});
      }
    }
  }
  return lines;
}

/// Russian quotes with « », so that no text of the terminal mixes them with straight ones, double or single. A few
/// texts keep the straight quotes that they were written with: the confirmations of the algo and request-for-stream
/// systems around a row's name, and the hints of the lower and upper limits of the price frame.
TEST(RussianTexts, QuoteInGuillemets) {
  const QRegularExpression rowName(R"("<[A-Z]+>")");
  const QRegularExpression quote(R"(["'])");
  const QStringList kept = {"Russian_qraCurrency_lng/Frames.lng: lbLower.Hint",
                            "Russian_qraCurrency_lng/Frames.lng: lbUpper.Hint"};
  QStringList straight;
  for (const auto& [place, key, value] : RussianResourceLines()) {
    if (!kept.contains(place + key) && QString(value).remove(rowName).contains(quote))
      straight << place + key + '=' + value;
  }
  EXPECT_TRUE(straight.isEmpty()) << straight.join('\n').toStdString();
}

/// The number sign stands apart from the number that follows it, with a no-break space that a line never breaks at:
/// "№ 102078". A sign before a word, as a column's "№ заявки", keeps its ordinary space, and a column may be headed
/// by the sign alone. The algo system's confirmation of a withdrawal keeps the sign closed up to the number, as that
/// system's own text writes it.
TEST(RussianTexts, SetTheNumberSignApartFromItsNumber) {
  const QRegularExpression together(QStringLiteral("\u2116 ?[0-9%<]|\u2116$"));
  const QStringList kept = {"Russian_Algo_lng/Algo.lng: AlgoOrderWd.Confirmation"};
  QStringList found;
  for (const auto& [place, key, value] : RussianResourceLines()) {
    if (value != QStringLiteral("\u2116") && !kept.contains(place + key) && value.contains(together))
      found << place + key + '=' + value;
  }
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

}  // namespace
}  // namespace salvent
