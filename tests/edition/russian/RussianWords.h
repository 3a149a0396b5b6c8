#pragma once

// Every text that the terminal shows must read in Russian when Russian is chosen. The tests list each text that is
// still English, with its section and key, and say in which file its Russian belongs. Words that read the same in
// both languages (codes, names, units) are listed in AllowedWords.txt beside this file.
//
// With SALVENT_UNTRANSLATED=FILE set, the lists are also written to FILE as language text, ready to be translated.

#include <map>
#include <set>

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace salvent {

inline const QString SourceRoot = SALVENT_SOURCE_ROOT;
inline const QString Edition = "Russian_qraCurrency_lng/";

inline QString ReadSource(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline const std::set<QString>& AllowedWords() {
  static const std::set<QString> words = [] {
    std::set<QString> allowed;
    for (const QString& line : ReadSource(SourceRoot + "/tests/edition/russian/AllowedWords.txt").split('\n')) {
      const QString word = line.section('#', 0, 0).trimmed();
      if (!word.isEmpty()) allowed.insert(word);
    }
    return allowed;
  }();
  return words;
}

/// The English words of a text: runs of Latin letters outside format specifiers, variables, escapes, markup and the
/// names of keys in brackets, such as "(Ctrl+R)" or "(Del)".
inline QStringList EnglishWords(QString text) {
  static const QRegularExpression markup(
      R"(\$\{[^}]*\}|%-?\d*(\.\d+)?[sdfgunx]|%\d+|\\[nrtNRT_]|<[^>]*>|&#?\w+;|)"
      R"(\((?:(?:Ctrl|Shift|Alt)\+)*(?:Enter|Del|Ins|Esc|Space|Tab|F\d{1,2}|[A-Z])\))");
  // A word that runs on into digits or an underscore is a code, such as NRTH00100000 or USDRUB_TOM.
  static const QRegularExpression word("(?<![A-Za-z0-9_])[A-Za-z]{2,}(?![A-Za-z0-9_])");
  text.remove(markup);
  QStringList words;
  for (auto match = word.globalMatch(text.remove('&')); match.hasNext();) {
    const QString found = match.next().captured();
    if (!AllowedWords().contains(found)) words << found;
  }
  return words;
}

struct TUntranslated {
  QString file;  ///< Where the Russian belongs, below resources/lang.
  QString section;
  QString key;
  QString text;
};

/// Fails with every text still English, grouped by the file that should hold their Russian.
inline void ExpectRussian(const QList<TUntranslated>& found, const char* what) {
  std::map<QString, std::map<QString, std::map<QString, QString>>> byFile;
  for (const TUntranslated& text : found) byFile[text.file][text.section][text.key] = text.text;
  QString report;
  for (const auto& [file, sections] : byFile) {
    const QString where = file.startsWith("simulator/") ? file : "resources/lang/" + file;
    report += "\n; Add their Russian to " + where + " (or to the Russian file of their module):\n";
    for (const auto& [section, keys] : sections) {
      report += '[' + section + "]\n";
      for (const auto& [key, text] : keys) {
        // As the language files write them: line breaks as escapes.
        report += key + '=' + QString(text).replace('\r', "\\r").replace('\n', "\\n") + '\n';
      }
    }
  }
  if (const QString dump = qEnvironmentVariable("SALVENT_UNTRANSLATED"); !dump.isEmpty() && !report.isEmpty()) {
    QFile out(dump);
    if (out.open(QIODevice::Append)) out.write(report.toUtf8());
  }
  EXPECT_TRUE(found.isEmpty()) << found.size() << ' ' << what
                               << " still English. A word that reads the same in Russian (a code, a name) goes to "
                                  "tests/edition/russian/AllowedWords.txt."
                               << report.toStdString();
}

}  // namespace salvent
