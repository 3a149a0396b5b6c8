#include "ui/toolkit/images/ImageList.h"

#include <optional>

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/Exceptions.h"

namespace salvent {
namespace {

/// An icon whose file is read the first time that it is drawn, measured or asked about, since reading a drawing takes
/// a while and the program has many icons for commands that a user may never see.
class TDeferredIconEngine final : public QIconEngine {
public:
  explicit TDeferredIconEngine(QString path) : fPath(std::move(path)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  bool isNull() override { return Icon().isNull(); }
  QString key() const override { return "salvent-deferred"; }
  QIconEngine* clone() const override { return new TDeferredIconEngine(*this); }

private:
  const QIcon& Icon() {
    if (!fIcon) fIcon = QIcon(fPath);
    return *fIcon;
  }

  QString fPath;
  std::optional<QIcon> fIcon;
};

}  // namespace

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
  return QIcon(new TDeferredIconEngine(":/images/" + name + ".svg"));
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
