#pragma once

#include "foundation/translation/Translator.h"

namespace salvent {

/// Reads the embedded language texts. Each is a folder "<Language>_<Module>_lng" whose files are merged in name
/// order, so that every topic keeps its texts in a file of its own and nothing has to be registered.
class TKelmaResourceTranslator : public TKelmaTranslator {
public:
  explicit TKelmaResourceTranslator(QString root = ":/lang");

private:
  QList<TLanguageFile> ScanFiles() const override;
  QString LoadFile(const QString& path) const override;

  QString fRoot;
};

/// Reads the files "<Language>.<Module>.lng" in and below a folder, at first the program's.
class TKelmaFileTranslator : public TKelmaTranslator {
public:
  TKelmaFileTranslator();

  const QString& FilePath() const { return fFolders.last(); }
  /// Adds the texts of another folder; a missing folder is ignored.
  void SetFilePath(const QString& folder);

private:
  QList<TLanguageFile> ScanFiles() const override;
  QString LoadFile(const QString& path) const override;
  static void ScanFolder(const QString& folder, QList<TLanguageFile>& files);

  QStringList fFolders;
};

}  // namespace salvent
