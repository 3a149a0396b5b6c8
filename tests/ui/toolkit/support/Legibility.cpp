#include "tests/ui/toolkit/support/Legibility.h"

#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

namespace test {
namespace {

QString NameOf(const QWidget& control) {
  return control.objectName().isEmpty() ? control.metaObject()->className() : control.objectName();
}

bool ShowsText(const QWidget& control) {
  if (const auto* label = qobject_cast<const QLabel*>(&control)) return !label->text().isEmpty();
  if (const auto* tool = qobject_cast<const QToolButton*>(&control)) {
    auto style = tool->toolButtonStyle();
    if (style == Qt::ToolButtonFollowStyle) {
      style = static_cast<Qt::ToolButtonStyle>(tool->style()->styleHint(QStyle::SH_ToolButtonStyle, nullptr, tool));
    }
    return !tool->text().isEmpty() && (style != Qt::ToolButtonIconOnly || tool->icon().isNull());
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return !button->text().isEmpty();
  if (const auto* group = qobject_cast<const QGroupBox*>(&control)) return !group->title().isEmpty();
  return false;
}

/// The size that the text needs; a wrapped label needs the height of its text at its own width. A push or tool button
/// is held to its text and icon, not to the style's least width for buttons.
QSize Needed(const QWidget& control) {
  if (const auto* label = qobject_cast<const QLabel*>(&control)) {
    return label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
  }
  if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxCheckBox;
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
    return {title.right() + 1, 0};
  }
  const auto* button = qobject_cast<const QAbstractButton*>(&control);
  if (qobject_cast<const QPushButton*>(button) || qobject_cast<const QToolButton*>(button)) {
    QString text = button->text();
    text.remove(QRegularExpression("&(?!&)"));
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    // A text of several lines needs its longest line and the height of them all.
    const QSize lines = button->fontMetrics().size(0, text);
    return {lines.width() + icon + 8, lines.height()};
  }
  // A caption that breaks into lines needs the height of its lines at the control's width.
  const QSize least = control.minimumSizeHint();
  return control.hasHeightForWidth() ? QSize(least.width(), control.heightForWidth(control.width())) : least;
}

/// Finishes the layout that a window has put off to the event loop, without running anything else that waits there.
/// A scroll area shows or hides its bars in a queued call once its content has a size, so that a window pictured as it
/// shows would otherwise have bars that the user never sees.
void FinishLayout(QWidget& window) {
  // Each round may put off more: a bar that goes gives the content more room, which asks for a layout again.
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents(&window, QEvent::LayoutRequest);
    for (QWidget* part : window.findChildren<QWidget*>()) {
      QCoreApplication::sendPostedEvents(part, QEvent::LayoutRequest);
      if (qobject_cast<QAbstractScrollArea*>(part)) QCoreApplication::sendPostedEvents(part, QEvent::MetaCall);
    }
  }
}

/// The part of the control that its parents let show, in the window's coordinates: a row scrolled out of a scroll
/// area's view shows nowhere, and so covers nothing.
QRect ShownPlace(const QWidget& control, const QWidget& window) {
  QRect place(control.mapTo(&window, QPoint()), control.size());
  for (const QWidget* parent = control.parentWidget(); parent && parent != &window; parent = parent->parentWidget())
    place &= QRect(parent->mapTo(&window, QPoint()), parent->size());
  return place;
}

/// Whether the control lies in the view of a scroll area of the window, where the user scrolls to what lies past it.
bool InScrollArea(const QWidget& control, const QWidget& window) {
  for (const QWidget* part = control.parentWidget(); part && part != &window; part = part->parentWidget()) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(part->parentWidget());
    if (area && area->viewport() == part) return true;
  }
  return false;
}

}  // namespace

QStringList ClippedTexts(const QWidget& window) {
  QStringList clipped;
  const QRect inside = window.rect();
  std::vector<std::pair<const QWidget*, QRect>> placed;
  for (const QWidget* control : window.findChildren<QWidget*>()) {
    if (!control->isVisibleTo(&window) || !ShowsText(*control)) continue;
    const QSize needed = Needed(*control);
    if (control->width() < needed.width() || control->height() < needed.height()) {
      clipped << QStringLiteral("%1 is %2 x %3 for a text of %4 x %5")
                     .arg(NameOf(*control))
                     .arg(control->width())
                     .arg(control->height())
                     .arg(needed.width())
                     .arg(needed.height());
    }
    // A note of a box stands in a window of its own over the window, and reads whole within the screen.
    if (control->window() != window.window()) {
      const QScreen* screen = control->screen();
      if (screen && !screen->availableGeometry().contains(QRect(control->mapToGlobal(QPoint()), control->size())))
        clipped << NameOf(*control) + " reaches past the screen's edge";
      continue;
    }
    const QRect place(control->mapTo(&window, QPoint()), control->size());
    if (!inside.contains(place) && !InScrollArea(*control, window))
      clipped << NameOf(*control) + " reaches past the window's edge";
    const QRect shown = ShownPlace(*control, window);
    for (const auto& [other, otherPlace] : placed) {
      const bool nested = control->isAncestorOf(other) || other->isAncestorOf(control);
      if (!nested && shown.intersects(otherPlace)) clipped << NameOf(*control) + " overlaps " + NameOf(*other);
    }
    placed.emplace_back(control, shown);
  }
  return clipped;
}

QStringList ScrolledAcross(QWidget& window) {
  FinishLayout(window);
  QStringList scrolled;
  for (const QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>()) {
    if (area->isVisibleTo(&window) && area->horizontalScrollBar()->isVisibleTo(&window)) scrolled << NameOf(*area);
  }
  return scrolled;
}

bool InSight(const QWidget* control) {
  for (const QWidget* area = control; !area->isWindow(); area = area->parentWidget()) {
    const QWidget* container = area->parentWidget();
    if (!container->rect().contains({control->mapTo(container, QPoint()), control->size()})) return false;
  }
  return true;
}

void Picture(QWidget* widget, const QString& name) {
  const QString folder = qEnvironmentVariable("PICTURES");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  FinishLayout(*widget->window());
  const QPixmap picture = widget->grab();
  // A box's note is a window of its own, which the grab leaves out; the picture grows to take it in where it shows.
  std::vector<std::pair<QPoint, QPixmap>> notes;
  QRect area = widget->rect();
  for (QLabel* note : widget->findChildren<QLabel*>("LimitsNote")) {
    if (!note->isVisible()) continue;
    const QPoint place = widget->mapFromGlobal(note->pos());
    area |= QRect(place, note->size());
    notes.emplace_back(place, note->grab());
  }
  if (notes.empty()) {
    picture.save(folder + '/' + name + ".png");
    return;
  }
  QPixmap whole(area.size() * picture.devicePixelRatio());
  whole.setDevicePixelRatio(picture.devicePixelRatio());
  whole.fill(Qt::transparent);
  QPainter painter(&whole);
  painter.drawPixmap(-area.topLeft(), picture);
  for (const auto& [place, note] : notes) painter.drawPixmap(place - area.topLeft(), note);
  painter.end();
  whole.save(folder + '/' + name + ".png");
}

}  // namespace test
