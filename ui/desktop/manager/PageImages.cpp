#include "ui/desktop/manager/PageImages.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/Streams.h"
#include "platform/Text.h"

namespace salvent {
namespace {

constexpr int FirstAdditional = 100;
constexpr QStringView ResourcePrefix = u"res://";
constexpr QStringView FilePrefix = u"file://";

int FirstExternal() {
  return FirstAdditional + AdditionalPageImages().Count();
}

/// Every module is built in, and the sheet icon of one is its own icon: "RFS_sheet_icon" is "rfs".
QIcon LoadResourceIcon(const QString& reference) {
  const QString name = reference.section(u'/', -1).toLower().remove("_sheet_icon");
  if (!QDir(":/images").exists(name + ".svg")) throw EFOpenError(Format("Resource %s not found", reference));
  return LoadIcon(name);
}

QIcon LoadFileIcon(const QString& path) {
  const std::unique_ptr<QFile> file = OpenFile(path);
  QImageReader reader(file.get());
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull()) throw EReadError(Format("Cannot open file \"%s\". %s", path, reader.errorString()));
  return QPixmap::fromImage(image);
}

}  // namespace

TPageImages::TPageImages() {
  AddImages(StandardPageImages());
  SetIcon(FirstAdditional - 1, {});
  AddImages(AdditionalPageImages());
}

int TPageImages::PageImagesCount() {
  return StandardPageImages().Count() + AdditionalPageImages().Count();
}

int TPageImages::IndexToIcon(int index) {
  const int standard = StandardPageImages().Count();
  return index < standard ? index : index - standard + FirstAdditional;
}

int TPageImages::IconToIndex(int icon) {
  const int standard = StandardPageImages().Count();
  if (icon < standard) return icon;
  return icon >= FirstAdditional && icon < FirstExternal() ? icon + standard - FirstAdditional : -2;
}

int TPageImages::LoadExternalPageIcon(const QString& reference) {
  if (StartsText(ResourcePrefix, reference)) return Add(LoadResourceIcon(reference.mid(ResourcePrefix.size())));
  return Add(LoadFileIcon(StartsText(FilePrefix, reference) ? reference.mid(FilePrefix.size()) : reference));
}

void TPageImages::DropExternal() {
  while (Count() > FirstExternal()) Delete(Count() - 1);
}

}  // namespace salvent
