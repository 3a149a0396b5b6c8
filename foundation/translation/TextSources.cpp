#include "foundation/translation/TextSources.h"

#include <utility>

#include <QCoreApplication>
#include <QDir>

#include "platform/CodePages.h"
#include "platform/Streams.h"

namespace salvent {
namespace {

QString ReadText(const QString& path) {
  return DecodeText(ReadFile(path), TCodePage::Utf8);
}

}  // namespace

TKelmaResourceTranslator::TKelmaResourceTranslator(QString root) : fRoot(std::move(root)) {
  Update();
}

QList<TKelmaTranslator::TLanguageFile> TKelmaResourceTranslator::ScanFiles() const {
  QList<TLanguageFile> files;
  // Capitals sort first, which puts the edition's "qraCurrency" last, where it overrides the rest.
  for (const QFileInfo& folder : QDir(fRoot).entryInfoList({"*_lng"}, QDir::Dirs, QDir::Name)) {
    if (const auto file = Split(folder.filePath(), '_')) files << *file;
  }
  return files;
}

QString TKelmaResourceTranslator::LoadFile(const QString& path) const {
  QStringList topics;
  for (const QFileInfo& topic : QDir(path).entryInfoList(QDir::Files, QDir::Name)) topics << ReadText(topic.filePath());
  return topics.join('\n');
}

TKelmaFileTranslator::TKelmaFileTranslator() : fFolders{QCoreApplication::applicationDirPath() + '/'} {
  Update();
}

void TKelmaFileTranslator::SetFilePath(const QString& folder) {
  const QString path = folder.endsWith('/') ? folder : folder + '/';
  if (folder.isEmpty() || path == FilePath() || !QDir(path).exists()) return;
  fFolders << path;
  Update();
}

QList<TKelmaTranslator::TLanguageFile> TKelmaFileTranslator::ScanFiles() const {
  QList<TLanguageFile> files;
  for (const QString& folder : fFolders) ScanFolder(folder, files);
  return files;
}

QString TKelmaFileTranslator::LoadFile(const QString& path) const {
  return ReadText(path);
}

void TKelmaFileTranslator::ScanFolder(const QString& folder, QList<TLanguageFile>& files) {
  const QDir dir(folder);
  for (const QFileInfo& entry : dir.entryInfoList({"*.*.lng"}, QDir::Files)) {
    if (const auto file = Split(entry.filePath(), '.')) files << *file;
  }
  for (const QFileInfo& entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
    ScanFolder(entry.filePath(), files);
  }
}

}  // namespace salvent
