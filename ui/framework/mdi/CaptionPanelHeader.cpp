#include <algorithm>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include "ui/framework/mdi/CaptionPanel.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {

namespace {

constexpr int IconSize = TImageList::ImageSize;
constexpr int IconMargin = 5;
constexpr QRgb CaptionColor = 0xFF3C4A54;
constexpr QRgb LitCaptionColor = 0xFF0A1F2E;

}  // namespace

void TCaptionPanel::SetCaption(const QString& caption) {
  if (caption == fCaption) return;
  fCaption = caption;
  RepaintFrame();
  CaptionChanged();
}

void TCaptionPanel::SetAlignment(Qt::Alignment alignment) {
  fAlignment = alignment;
  RepaintFrame();
}

void TCaptionPanel::SetImages(const TImageList* images) {
  fImages = images;
  HeaderChanged();
}

void TCaptionPanel::SetImageIndex(int index) {
  fImageIndex = index;
  HeaderChanged();
}

void TCaptionPanel::SetHeader(const TPanelHeader& header) {
  if (header == fHeader) return;
  // A minimized panel is as thick as its header, so it collapses anew around the changed one.
  const bool minimized = fStatus == TWindowState::wsMinimized;
  if (minimized) Restore();
  fHeader = header;
  HeaderChanged();
  if (minimized) Minimize();
}

void TCaptionPanel::SetRedFrame(bool on) {
  fRedFrame = on;
  RepaintFrame();
}

void TCaptionPanel::Flash(bool start) {
  fFlashCount = !start ? 0 : Activity() == TActivity::acComplete ? 6 : 5;
  fFlashTimer.start();
  FlashStep();
}

void TCaptionPanel::FlashStep() {
  fFlashCount = std::max(fFlashCount - 1, 0);
  if (fFlashCount == 0) fFlashTimer.stop();
  RepaintFrame();
}

void TCaptionPanel::ActiveChanged() {
  RepaintFrame();
}

bool TCaptionPanel::IsIconValid() const {
  return fImages && fImageIndex >= 0 && fHeader.Visible && !fHeader.TinySize;
}

QTransform TCaptionPanel::HeaderTransform() const {
  if (IsHeaderOnTop()) return QTransform::fromTranslate(BorderWidth, BorderWidth);
  return QTransform::fromTranslate(BorderWidth, height() - BorderWidth).rotate(-90);
}

int TCaptionPanel::HeaderLength() const {
  return (IsHeaderOnTop() ? width() : height()) - 2 * BorderWidth;
}

QRect TCaptionPanel::IconRect() const {
  return IsIconValid() ? HeaderTransform().mapRect(QRectF(1, 1, IconSize, IconSize)).toRect() : QRect();
}

void TCaptionPanel::HeaderChanged() {
  const int buttons = fHeader.Visible ? fHeader.Buttons.Count() * TPanelHeader::ButtonSize : 0;
  const QSize header(buttons + (IsIconValid() ? IconSize + IconMargin : 0), HeaderThickness());
  setMinimumSize((IsHeaderOnTop() ? header : header.transposed()).grownBy(contentsMargins()));
  Realign();
  update();
}

QSize TCaptionPanel::CaptionedSize(const QString& caption) const {
  if (!fHeader.Visible || fHeader.TinySize) return minimumSize();
  // As the header paints it: a lit caption is bold, and so the wider.
  QFont captionFont = font();
  captionFont.setBold(true);
  const int text = QFontMetrics(captionFont).horizontalAdvance(caption);
  const int length =
      (IsIconValid() ? IconSize + IconMargin : 2) + text + fHeader.Buttons.Count() * TPanelHeader::ButtonSize + 2;
  const QSize header(length, HeaderThickness());
  return minimumSize().expandedTo((IsHeaderOnTop() ? header : header.transposed()).grownBy(contentsMargins()));
}

void TCaptionPanel::Realign() {
  constexpr int Side = TPanelHeader::ButtonSize;
  int end = HeaderLength();
  for (int index = 0; QAbstractButton * button : fButtons) {
    const bool shown = fHeader.Buttons.Has(static_cast<THeaderButton>(index++)) && fHeader.Visible;
    if (shown) end -= Side;
    button->setGeometry(HeaderTransform().mapRect(QRectF(end, 0, Side, std::min(Side, HeaderThickness()))).toRect());
    button->setEnabled(fHeader.Enabled);
    button->setVisible(shown);
  }
  fClientArea->setGeometry(ClientRect());
  if (fInterior) fInterior->setGeometry(fClientArea->rect());
}

/// Captions count records and so change often: the table inside must not be repainted for that.
void TCaptionPanel::RepaintFrame() {
  update(QRegion(rect()) - ClientRect());
}

void TCaptionPanel::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // A child that doesn't paint all of itself, such as a rounded button, has the panel paint beneath it: only the
  // client area then needs painting, and not the frame and caption around it.
  const QRect client = ClientRect();
  if (client.contains(event->rect())) {
    painter.fillRect(event->rect(), fColor.isValid() ? fColor : palette().window());
    return;
  }
  const QColor color = FrameColor(IsLit());
  painter.fillRect(rect(), fRedFrame ? QColor(Qt::red) : color.darker(IsLit() ? 165 : 125));
  const int outline = fRedFrame ? BorderWidth - 1 : 1;
  painter.fillRect(rect().adjusted(outline, outline, -outline, -outline), color);
  if (!client.isEmpty()) painter.fillRect(client, fColor.isValid() ? fColor : palette().window());
  if (fHeader.Visible && !fHeader.TinySize) PaintHeader(painter);
}

std::pair<int, int> TCaptionPanel::CaptionSpan() const {
  return {IsIconValid() ? IconSize + IconMargin : 2,
          HeaderLength() - fHeader.Buttons.Count() * TPanelHeader::ButtonSize - 2};
}

QFont TCaptionPanel::CaptionFont() const {
  QFont captionFont = font();
  captionFont.setBold(IsLit());
  return captionFont;
}

QString TCaptionPanel::ShownCaption() const {
  const auto [left, right] = CaptionSpan();
  const QFontMetrics metrics(CaptionFont());
  const int room = std::max(right - left, 0);
  if (metrics.horizontalAdvance(fCaption) <= room) return fCaption;
  // The row's part cut, so that the user still tells the window by its name and count.
  if (const QString own = KeptOwnCaption(); !own.isEmpty() && fCaption.endsWith(own) && own.size() < fCaption.size()) {
    const int ownWidth = metrics.horizontalAdvance(' ' + own);
    const QString row =
        ownWidth < room ? metrics.elidedText(fCaption.chopped(own.size()).trimmed(), Qt::ElideRight, room - ownWidth)
                        : QString();
    if (!row.isEmpty()) return row + ' ' + own;
    if (const QString shorter = ShortCaption(); metrics.horizontalAdvance(shorter) <= room) return shorter;
  }
  const QString end = KeptCaptionEnd();
  const int endWidth = metrics.horizontalAdvance(end);
  if (end.isEmpty() || !fCaption.endsWith(end) || endWidth >= room)
    return metrics.elidedText(fCaption, Qt::ElideRight, room);
  const QString head = metrics.elidedText(fCaption.chopped(end.size()), Qt::ElideRight, room - endWidth);
  return head.isEmpty() ? metrics.elidedText(fCaption, Qt::ElideRight, room) : head + end;
}

void TCaptionPanel::PaintHeader(QPainter& painter) const {
  if (IsIconValid()) fImages->Draw(painter, IconRect(), fImageIndex);

  const auto [left, right] = CaptionSpan();
  if (right <= left) return;
  painter.setFont(CaptionFont());
  painter.setPen(IsLit() ? LitCaptionColor : CaptionColor);
  painter.setTransform(HeaderTransform());
  painter.drawText(QRect(left, 0, right - left, TPanelHeader::ButtonSize),
                   fAlignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, ShownCaption());
}

}  // namespace salvent
