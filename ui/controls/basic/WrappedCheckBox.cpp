#include "ui/controls/basic/WrappedCheckBox.h"

#include <algorithm>

#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "ui/toolkit/layout/ListHeights.h"

namespace salvent {
namespace {

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

}  // namespace

TWrappedCheckBox::TWrappedCheckBox(const QString& text, QWidget* parent) : TKelmaCheckBox(text, parent) {
  // On a narrow screen it gives up width as the lists do, down to its longest word.
  LetGiveUpWidth(*this, 0);
}

QString TWrappedCheckBox::Caption() const {
  QString caption = text();
  return caption.remove(QRegularExpression("&(?!&)"));
}

QSize TWrappedCheckBox::Beside() const {
  const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
  return {std::max(OneLine().width() - caption.width(), 0), std::max(OneLine().height() - caption.height(), 0)};
}

int TWrappedCheckBox::LinesHeight(int width) const {
  const QRect area(0, 0, std::max(width - Beside().width(), 1), QWIDGETSIZE_MAX);
  return fontMetrics().boundingRect(area, TextFlags, text()).height();
}

int TWrappedCheckBox::heightForWidth(int width) const {
  return std::max(OneLine().height(), LinesHeight(width) + Beside().height());
}

int TWrappedCheckBox::AskedWidth() const {
  // Where the form has taken width from it, what is left; a caption that grows since has the room of its line.
  return GaveUpWidth(*this) ? std::min(minimumWidth(), OneLine().width()) : OneLine().width();
}

QSize TWrappedCheckBox::sizeHint() const {
  return {AskedWidth(), heightForWidth(AskedWidth())};
}

QSize TWrappedCheckBox::minimumSizeHint() const {
  int longest = 0;
  for (const QString& word : Caption().split(' ', Qt::SkipEmptyParts))
    longest = std::max(longest, fontMetrics().horizontalAdvance(word));
  // Its lines take height only once the form has given it less than the width of one.
  return {std::min(OneLine().width(), longest + Beside().width()), heightForWidth(AskedWidth())};
}

void TWrappedCheckBox::paintEvent(QPaintEvent* event) {
  if (width() >= OneLine().width()) {
    QCheckBox::paintEvent(event);
    return;
  }
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The mark beside the first line, then the caption in lines.
  option.text.clear();
  option.rect.setHeight(OneLine().height());
  const QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  painter.drawControl(QStyle::CE_CheckBox, option);
  const QRect lines(contents.left(), Beside().height() / 2, width() - Beside().width(), LinesHeight(width()));
  style()->drawItemText(&painter, lines, TextFlags, palette(), isEnabled(), text(), QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = fontMetrics().boundingRect(lines, TextFlags, text()).adjusted(-1, 0, 1, 0);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

bool TWrappedCheckBox::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

}  // namespace salvent
