#pragma once

#include <optional>
#include <shared_mutex>

#include <QStringList>

#include "foundation/translation/Languages.h"
#include "foundation/translation/TextStore.h"

namespace salvent {

/// Gives every user-visible text in the current language. The texts of a language come in modules, which are merged
/// in a fixed order, later ones overriding earlier ones. `Translate` may be called on any thread, the rest on the
/// main thread only.
class TKelmaTranslator {
public:
  virtual ~TKelmaTranslator() = default;

  /// The text of `name` in `section`, else `english`, with its escapes and variables resolved.
  QString Translate(const QString& section, const QString& name, const QString& english) const;
  /// Resolves the variables of `text`; `section` and `ident` name it in error messages.
  QString ExpandVars(const QString& text, const QString& section, const QString& ident) const;

  QString Language() const;
  /// Loads the texts of the language; an unknown language is ignored.
  void SetLanguage(const QString& name);
  const QString& LocaleId() const { return fLanguage.localeId; }
  const QString& LocaleName() const { return fLanguage.localeName; }
  /// The languages to offer, "English" first.
  QStringList Enumerate() const;
  /// How many modules the current language has.
  int FileCount() const { return fFileCount; }
  /// Looks for language texts again and reloads.
  void Update();

  const TKelmaTranslateSection* FindSection(const QString& name) const { return fSections.FindSection(name); }
  bool Contains(const QString& section, const QString& name) const { return fSections.Find(section, name); }
  /// Overrides one text until the next reload and returns the previous one.
  QString Replace(const QString& section, const QString& name, const QString& text);
  void Delete(const QString& section, const QString& name);

  /// The section of a class: its name without the form prefix ("TdlgTimeSet" gives "TimeSet").
  static QString StripPrefix(const QString& className);

protected:
  /// One module's text in one language.
  struct TLanguageFile {
    QString path;
    QString language;
    QString module;
  };

  /// Cuts language and module from the start of the path's last name.
  static std::optional<TLanguageFile> Split(const QString& path, QChar separator);

private:
  /// Called after the language changed, outside the lock.
  virtual void LanguageChanged() {}
  virtual QList<TLanguageFile> ScanFiles() const = 0;
  virtual QString LoadFile(const QString& path) const = 0;

  QList<TLanguageFile> FilesInLoadOrder() const;
  void Reload();

  mutable std::shared_mutex fMutex;
  TKelmaTranslateSections fSections;
  TLanguage fLanguage;
  QList<TLanguageFile> fFiles;
  int fFileCount = 0;
};

/// The program's translator, over the embedded texts. It starts in the system's language, or else in English. Its
/// language also gives the words that the program's dates write (`SetFormatLanguage`).
TKelmaTranslator& Translator();

}  // namespace salvent
