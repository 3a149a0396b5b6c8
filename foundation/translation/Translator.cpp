#include "foundation/translation/Translator.h"

#include <algorithm>
#include <mutex>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QThread>
#include <QTranslator>

#include "foundation/translation/TextExpansion.h"
#include "foundation/translation/TextSources.h"
#include "platform/FormatSettings.h"

namespace salvent {
namespace {

/// The modules that load first, and so weigh least.
constexpr QStringView Priority[] = {u"VYN", u"TaskDialog", u"Libs", u"Core", u"RTDE", u"Repo", u"OPV"};

constexpr QStringView Prefixes[] = {u"Tfm", u"Tdlg", u"Tfrm", u"Tfr", u"Tmdl"};

class TProgramTranslator final : public TKelmaResourceTranslator {
public:
  /// Off while the translator is made, which may happen in the middle of a task that has changed the program's
  /// formats for a while (a copy without digit grouping): start-up gives them the first language itself.
  bool ChangesFormats = false;

private:
  void LanguageChanged() override {
    if (ChangesFormats) SetFormatLanguage(LocaleName());
    TranslateQt();
  }

  /// Qt's own texts, such as the buttons and columns of a file dialog or the menu of an edit box, follow the language
  /// from the translations that come with the system's Qt; where it has none for the language they stay English.
  void TranslateQt() {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) return;
    QCoreApplication::removeTranslator(&fQt);
    QCoreApplication::removeTranslator(&fQtGaps);
    if (fQt.load(QLocale(LocaleName()), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(&fQt);
    QCoreApplication::installTranslator(&fQtGaps);
  }

  /// The few of Qt's texts that its translations lack or name otherwise than our texts do, such as the type of a
  /// folder in a file dialog or the Enter key in a menu, from the section "Qt" of our texts, named by Qt's context and
  /// English text ("QAbstractFileIconProvider.Folder").
  class TQtGaps final : public QTranslator {
  public:
    explicit TQtGaps(const TKelmaTranslator& owner) : fOwner(owner) {}

    bool isEmpty() const override { return false; }

    // Qt may ask from its own threads, as the file dialog's model does; Translate reads under its lock.
    QString translate(const char* context, const char* source, const char*, int) const override {
      if (!context || !source) return {};
      return fOwner.Translate("Qt", QString::fromLatin1(context) + u'.' + QString::fromUtf8(source), QString());
    }

  private:
    const TKelmaTranslator& fOwner;
  };

  QTranslator fQt;
  TQtGaps fQtGaps{*this};
};

TKelmaTranslator* CreateTranslator() {
  auto* translator = new TProgramTranslator;
  translator->SetLanguage(SystemLanguage());
  if (translator->FileCount() == 0) translator->SetLanguage("English");
  translator->ChangesFormats = true;
  return translator;
}

}  // namespace

QString TKelmaTranslator::Translate(const QString& section, const QString& name, const QString& english) const {
  const std::shared_lock lock(fMutex);
  return ExpandVars(Convert(fSections.ReadString(section, name, english)), section, name);
}

QString TKelmaTranslator::ExpandVars(const QString& text, const QString& section, const QString& ident) const {
  return ExpandVariables(text, fSections, section, ident);
}

QString TKelmaTranslator::Language() const {
  const std::shared_lock lock(fMutex);
  return fLanguage.name;
}

void TKelmaTranslator::SetLanguage(const QString& name) {
  const auto language = FindLanguage(name);
  if (name == fLanguage.name || !language) return;
  {
    const std::unique_lock lock(fMutex);
    fLanguage = {name, language->localeId, language->localeName};
    Reload();
  }
  LanguageChanged();
}

QStringList TKelmaTranslator::Enumerate() const {
  QStringList names{"English"};
  for (const TLanguageFile& file : fFiles) {
    if (const auto language = FindLanguage(file.language)) names << language->name;
  }
  names.removeDuplicates();
  return names;
}

void TKelmaTranslator::Update() {
  const std::unique_lock lock(fMutex);
  fFiles = ScanFiles();
  Reload();
}

QString TKelmaTranslator::Replace(const QString& section, const QString& name, const QString& text) {
  const std::unique_lock lock(fMutex);
  return fSections.ReplaceString(section, name, text);
}

void TKelmaTranslator::Delete(const QString& section, const QString& name) {
  const std::unique_lock lock(fMutex);
  fSections.Delete(section, name);
}

QString TKelmaTranslator::StripPrefix(const QString& className) {
  for (const QStringView prefix : Prefixes) {
    if (className.size() <= prefix.size() || !className.startsWith(prefix)) continue;
    const QChar next = className[prefix.size()];
    if (next >= u'A' && next <= u'Z') return className.mid(prefix.size());
  }
  return className;
}

std::optional<TKelmaTranslator::TLanguageFile> TKelmaTranslator::Split(const QString& path, QChar separator) {
  const QStringList names = QFileInfo(path).fileName().split(separator);
  if (names.size() < 3) return std::nullopt;
  return TLanguageFile{path, names[0], names[1]};
}

QList<TKelmaTranslator::TLanguageFile> TKelmaTranslator::FilesInLoadOrder() const {
  QList<TLanguageFile> files = fFiles;
  files.removeIf([this](const TLanguageFile& file) { return !SameText(file.language, fLanguage.name); });
  auto placed = files.begin();
  for (const QStringView module : Priority) {
    const auto found =
        std::find_if(placed, files.end(), [&](const auto& file) { return SameText(file.module, module); });
    if (found != files.end()) std::rotate(placed++, found, found + 1);
  }
  return files;
}

void TKelmaTranslator::Reload() {
  if (fLanguage.name.isEmpty()) return;
  const QList<TLanguageFile> files = FilesInLoadOrder();
  fSections.Clear();
  for (const TLanguageFile& file : files) fSections.SetStrings(LoadFile(file.path));
  fFileCount = static_cast<int>(files.size());
}

TKelmaTranslator& Translator() {
  // Never destroyed: texts are still asked for while the program's statics go.
  static TKelmaTranslator* const translator = CreateTranslator();
  return *translator;
}

}  // namespace salvent
