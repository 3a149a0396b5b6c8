#pragma once

#include <initializer_list>
#include <vector>

#include <QIcon>
#include <QPixmap>

#include "ui/toolkit/images/ImageIndex.h"

class QPainter;

namespace salvent {

/// Icons addressed by number. A number without an icon draws nothing.
class TImageList {
public:
  static constexpr int ImageSize = 16;

  TImageList() = default;
  /// A list of its own made of icons of Images(), numbered from 0.
  TImageList(std::initializer_list<TImageIndex> images);

  int Count() const { return static_cast<int>(fIcons.size()); }
  QIcon Icon(int index) const { return index >= 0 && index < Count() ? fIcons[index] : QIcon(); }
  void Draw(QPainter& painter, const QRect& rect, int index, bool enabled = true) const;

  /// Returns the new icon's number.
  int Add(const QIcon& icon);
  int AddImage(const TImageList& other, int index) { return Add(other.Icon(index)); }
  void AddImages(const TImageList& other);
  /// Lengthens the list as needed.
  void SetIcon(int index, const QIcon& icon);
  void Delete(int index);

private:
  std::vector<QIcon> fIcons;
};

/// The icons of commands and windows, by TImageIndex.
TImageList& Images();
/// The icons that cells draw, by TRenderImage.
const TImageList& RenderImages();
/// The icons that a sheet can be given: the standard ones are numbered from 0, the additional ones from 100.
const TImageList& StandardPageImages();
const TImageList& AdditionalPageImages();

/// The icon drawn in the resource "images/<name>.svg".
QIcon LoadIcon(const QString& name);
/// The resource "<path>.svg" at its own size, sharp on the primary screen. Throws EFOpenError when there is none.
QPixmap LoadPicture(const QString& path);

/// Draws the whole picture stretched into the rectangle, smoothly.
void SmoothStretchDraw(QPainter& painter, const QPixmap& picture, const QRect& rect);

}  // namespace salvent
