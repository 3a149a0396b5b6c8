#include "ui/toolkit/images/ImageList.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/Exceptions.h"

namespace salvent {

TImageList::TImageList(std::initializer_list<TImageIndex> images) {
  for (const TImageIndex image : images) AddImage(Images(), image);
}

void TImageList::Draw(QPainter& painter, const QRect& rect, int index, bool enabled) const {
  Icon(index).paint(&painter, rect, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
}

int TImageList::Add(const QIcon& icon) {
  fIcons.push_back(icon);
  return Count() - 1;
}

void TImageList::AddImages(const TImageList& other) {
  for (int i = 0, count = other.Count(); i < count; ++i) AddImage(other, i);
}

void TImageList::SetIcon(int index, const QIcon& icon) {
  if (index >= Count()) fIcons.resize(index + 1);
  CheckListIndex(index, Count());
  fIcons[index] = icon;
}

void TImageList::Delete(int index) {
  CheckListIndex(index, Count());
  fIcons.erase(fIcons.begin() + index);
}

QIcon LoadIcon(const QString& name) {
  return QIcon(":/images/" + name + ".svg");
}

QPixmap LoadPicture(const QString& path) {
  QSvgRenderer drawing(":/" + path + ".svg");
  if (!drawing.isValid()) throw EFOpenError("Resource " + path + " not found");

  const qreal scale = qGuiApp->devicePixelRatio();
  QPixmap picture(drawing.defaultSize() * scale);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  drawing.render(&painter);
  painter.end();
  picture.setDevicePixelRatio(scale);
  return picture;
}

void SmoothStretchDraw(QPainter& painter, const QPixmap& picture, const QRect& rect) {
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(rect, picture);
  painter.restore();
}

}  // namespace salvent
