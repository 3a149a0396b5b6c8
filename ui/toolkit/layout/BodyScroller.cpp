#include "ui/toolkit/layout/BodyScroller.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "ui/toolkit/forms/Handlers.h"
#include "ui/toolkit/layout/Layout.h"
#include "ui/toolkit/layout/ListHeights.h"
#include "ui/toolkit/layout/ReadingOrder.h"

namespace salvent {
namespace {

/// However short the screen, this many lines of the body stay in sight.
constexpr int LeastLines = 3;

/// The box at any depth of `layout`, or of the layouts of the controls in it, that Scrollable made.
QBoxLayout* FindScrollable(QLayout* layout) {
  if (!layout) return nullptr;
  if (auto* box = qobject_cast<QBoxLayout*>(layout); box && IsScrollable(box)) return box;
  for (int i = 0; i < layout->count(); ++i) {
    const QWidget* control = layout->itemAt(i)->widget();
    if (QBoxLayout* found = FindScrollable(control ? control->layout() : layout->itemAt(i)->layout())) return found;
  }
  return nullptr;
}

/// The vertical box at any depth of `layout` that holds a button row, and the row's place in it.
std::pair<QBoxLayout*, int> FindButtonRow(QLayout* layout) {
  if (!layout) return {nullptr, -1};
  auto* box = qobject_cast<QBoxLayout*>(layout);
  const bool vertical = box && box->direction() == QBoxLayout::TopToBottom;
  for (int i = 0; i < layout->count(); ++i) {
    QLayout* nested = layout->itemAt(i)->layout();
    if (vertical && IsButtonRow(nested)) return {box, i};
    if (const auto found = FindButtonRow(nested); found.first) return found;
  }
  return {nullptr, -1};
}

/// The box whose leading items scroll, and how many of them do.
std::pair<QBoxLayout*, int> FindBody(QLayout* layout) {
  if (QBoxLayout* marked = FindScrollable(layout)) return {marked, marked->count()};
  return FindButtonRow(layout);
}

/// Moves the first `count` items of the box, with their shares of the spare room, into a new column.
QBoxLayout* TakeItems(QBoxLayout& box, int count) {
  auto* column = qobject_cast<QBoxLayout*>(Column(TLayoutItems{}).layout);
  column->setSpacing(box.spacing());
  for (int i = 0; i < count; ++i) {
    const int stretch = box.stretch(0);
    QLayoutItem* item = box.takeAt(0);
    if (QLayout* nested = item->layout()) {
      column->addLayout(nested, stretch);
    } else if (QWidget* widget = item->widget()) {
      column->addWidget(widget, stretch, item->alignment());
      delete item;
    } else {
      column->addItem(item);
      column->setStretch(column->count() - 1, stretch);
    }
  }
  return column;
}

constexpr char StackingProperty[] = "stacking";
constexpr char TurningProperty[] = "turning";

/// Lays the columns that Stacking() made side by side, or one below the other where the form is then wider than `room`.
template <class NeededSize>
void StackColumns(QWidget& form, int room, const NeededSize& neededSize) {
  QList<QBoxLayout*> rows;
  for (QBoxLayout* box : form.findChildren<QBoxLayout*>()) {
    if (box->property(StackingProperty).toBool()) rows << box;
  }
  if (rows.isEmpty()) return;
  QList<QBoxLayout*> turning;
  for (QBoxLayout* box : form.findChildren<QBoxLayout*>()) {
    if (box->property(TurningProperty).toBool()) turning << box;
  }
  const auto lay = [&](QBoxLayout::Direction direction) {
    for (QBoxLayout* row : rows) row->setDirection(direction);
    const bool across = direction == QBoxLayout::TopToBottom;
    for (QBoxLayout* column : turning) column->setDirection(across ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    Relayout(form);
  };
  lay(QBoxLayout::LeftToRight);
  if (neededSize().width() <= room) return;
  lay(QBoxLayout::TopToBottom);
}

constexpr char RoomProperty[] = "roomFor";
constexpr char RoomOrderProperty[] = "roomOrder";
constexpr char HomeProperty[] = "roomHome";
constexpr char RearrangedProperty[] = "rearranged";

QObject* Named(const QBoxLayout& place) {
  return place.property(RoomProperty).value<QObject*>();
}

int IndexIn(const QLayout& layout, QObject* item) {
  if (auto* widget = qobject_cast<QWidget*>(item)) return layout.indexOf(widget);
  return layout.indexOf(qobject_cast<QLayout*>(item));
}

/// The box or grid of the form that holds the control or the nested layout, or null.
QLayout* HolderOf(QWidget& form, QObject* item) {
  for (QLayout* layout : form.findChildren<QLayout*>()) {
    if ((qobject_cast<QBoxLayout*>(layout) || qobject_cast<QGridLayout*>(layout)) && IndexIn(*layout, item) >= 0)
      return layout;
  }
  return nullptr;
}

/// Takes the control or nested layout out of the layout that holds it, and tells where it lay there: its index and
/// stretch in a box, or its row, column and spans in a grid, with its alignment.
QVariantList TakeOut(QLayout& holder, QObject* item) {
  const int index = IndexIn(holder, item);
  QVariantList where{index, 0, 0, 0, 1, 1};
  if (auto* box = qobject_cast<QBoxLayout*>(&holder)) where[1] = box->stretch(index);
  if (auto* grid = qobject_cast<QGridLayout*>(&holder)) {
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    where = {index, 0, row, column, rows, columns};
  }
  QLayoutItem* taken = holder.takeAt(index);
  where << static_cast<int>(taken->alignment());
  if (auto* layout = qobject_cast<QLayout*>(item)) {
    layout->setParent(nullptr);
  } else {
    delete taken;
  }
  return where;
}

/// Puts the control or nested layout into the layout where TakeOut() took it from, or at the end of a box.
void PutIn(QLayout& target, QObject* item, const QVariantList& where = {-1, 0, 0, 0, 1, 1, 0}) {
  auto* widget = qobject_cast<QWidget*>(item);
  auto* layout = qobject_cast<QLayout*>(item);
  const auto alignment = static_cast<Qt::Alignment>(where[6].toInt());
  if (auto* box = qobject_cast<QBoxLayout*>(&target)) {
    const int index = std::min(where[0].toInt(), box->count());
    if (widget) box->insertWidget(index, widget, where[1].toInt(), alignment);
    if (layout) box->insertLayout(index, layout, where[1].toInt());
  } else if (auto* grid = qobject_cast<QGridLayout*>(&target)) {
    const int row = where[2].toInt();
    const int column = where[3].toInt();
    if (widget) grid->addWidget(widget, row, column, where[4].toInt(), where[5].toInt(), alignment);
    if (layout) grid->addLayout(layout, row, column, where[4].toInt(), where[5].toInt(), alignment);
  }
}

/// Whether the place lies in a cell of a grid that shows something else, which what rises would lie over.
bool Taken(const QBoxLayout& place) {
  auto* grid = qobject_cast<QGridLayout*>(place.parent());
  if (!grid) return false;
  int row = 0;
  int column = 0;
  int span = 0;
  grid->getItemPosition(grid->indexOf(&place), &row, &column, &span, &span);
  for (int index = 0; index < grid->count(); ++index) {
    int otherRow = 0;
    int otherColumn = 0;
    grid->getItemPosition(index, &otherRow, &otherColumn, &span, &span);
    const QLayoutItem* other = grid->itemAt(index);
    if (other != &place && otherRow == row && otherColumn == column && !other->isEmpty()) return true;
  }
  return false;
}

/// Moves what the place names into it, and leaves an empty mark where it lay, which goes along with what lies around
/// it, as into a scroller, so that it can come back there.
void Rise(QLayout& home, QBoxLayout& place) {
  QObject* item = Named(place);
  const QVariantList where = TakeOut(home, item);
  QLayout* mark = Column(TLayoutItems{}).layout;
  PutIn(home, mark, where);
  place.setProperty(HomeProperty, QVariant::fromValue<QObject*>(mark));
  PutIn(place, item);
}

/// Moves what the place names back where it lay before it rose, if it has risen.
void GoHome(QWidget& form, QBoxLayout& place) {
  auto* mark = qobject_cast<QLayout*>(place.property(HomeProperty).value<QObject*>());
  place.setProperty(HomeProperty, {});
  QLayout* home = mark ? HolderOf(form, mark) : nullptr;
  if (!home) return;
  TakeOut(place, Named(place));
  const QVariantList where = TakeOut(*home, mark);
  delete mark;
  PutIn(*home, Named(place), where);
}

/// Lets the lists of the form give up height, or width, as evenly as they can, until the form is no taller, or no
/// wider, than `room`, or until they are down to a few lines or words each, when what lies above the button row has to
/// scroll as well. Of the width, each keeps what the form doesn't lack, as one with room to spare beside it.
template <class NeededSize>
void GiveUpListSize(QWidget& form, Qt::Orientation orientation, int room, const NeededSize& neededSize) {
  constexpr int Steps = 12;
  const auto needed = [&] {
    const QSize size = neededSize();
    return orientation == Qt::Vertical ? size.height() : size.width();
  };
  if (!ShareListSizes(form, orientation, 1) || needed() <= room) return;
  ShareListSizes(form, orientation, 0);
  if (needed() > room) return;
  // The largest share of their own sizes with which the form fits.
  double fits = 0;
  double over = 1;
  for (int step = 0; step < Steps; ++step) {
    const double share = (fits + over) / 2;
    ShareListSizes(form, orientation, share);
    (needed() <= room ? fits : over) = share;
  }
  ShareListSizes(form, orientation, fits);
  if (orientation == Qt::Horizontal) TakeBackSpareWidth(form, room, needed);
  neededSize();
}

/// Brings what each RoomFor() place names into its place, one after the other, while the form is taller than `room`
/// even with its lists at their fewest lines: each where the form becomes no taller and, with its lists at their
/// narrowest, no wider than `room`, as a move that leaves the room for the next. The others lie where the layout put
/// them. Whether anything moved.
template <class NeededSize>
bool RiseIntoRooms(QWidget& form, QSize room, const NeededSize& neededSize) {
  QList<QBoxLayout*> places;
  for (QBoxLayout* box : form.findChildren<QBoxLayout*>()) {
    if (box->property(RoomProperty).isValid()) places << box;
  }
  if (places.isEmpty()) return false;
  // In the order in which the form made them, so that a move may make room for the next one; back home the other way.
  std::ranges::sort(places, {}, [](const QBoxLayout* place) { return place->property(RoomOrderProperty).toInt(); });
  bool moved = false;
  for (auto place = places.rbegin(); place != places.rend(); ++place) {
    moved = moved || (*place)->count() > 0;
    GoHome(form, **place);
  }
  Relayout(form);
  // The lists give up their lines and width first: the width is that of the narrowest lists, the height that of lists
  // as wide as the room lets them be, whose captions may take more lines there.
  const auto least = [&] {
    ShareListSizes(form, Qt::Vertical, 1);
    ShareListSizes(form, Qt::Horizontal, 0);
    const int width = neededSize().width();
    GiveUpListSize(form, Qt::Horizontal, room.width(), neededSize);
    ShareListSizes(form, Qt::Vertical, 0);
    return QSize(width, neededSize().height());
  };
  // A move may make the form taller by a little and leave the room that the next one needs: the form keeps the fewest
  // moves with which it is shortest.
  std::vector<QBoxLayout*> risen;
  int height = least().height();
  int shortest = height;
  std::size_t kept = 0;
  for (QBoxLayout* place : places) {
    if (height <= room.height()) break;
    QLayout* home = HolderOf(form, Named(*place));
    if (!home || Taken(*place)) continue;
    Rise(*home, *place);
    Relayout(form);
    const QSize after = least();
    if (after.width() > room.width()) {
      GoHome(form, *place);
      Relayout(form);
      continue;
    }
    risen.push_back(place);
    height = after.height();
    if (height < shortest) {
      shortest = height;
      kept = risen.size();
    }
  }
  for (; risen.size() > kept; risen.pop_back()) GoHome(form, *risen.back());
  moved = moved || !risen.empty();
  Relayout(form);
  ShareListSizes(form, Qt::Vertical, 1);
  ShareListSizes(form, Qt::Horizontal, 1);
  neededSize();
  return moved;
}

/// Qt gives the focus to a spin box or combo box that the wheel turns over before any event filter sees the turn, which
/// then changes its value. In a body that scrolls, Tab and a click give the focus.
void KeepTheWheelFromFocusing(QWidget& body) {
  for (QWidget* control : body.findChildren<QWidget*>()) {
    if (control->focusPolicy() == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
  }
}

}  // namespace

TLayoutItem Stacking(const Row& columns) {
  columns.layout->setProperty(StackingProperty, true);
  return columns;
}

TLayoutItem Turning(const Column& controls) {
  controls.layout->setProperty(TurningProperty, true);
  return controls;
}

TLayoutItem RoomFor(const TLayoutItem& item) {
  static int made = 0;
  QLayout* place = Column(TLayoutItems{}).layout;
  place->setProperty(RoomOrderProperty, ++made);
  place->setProperty(RoomProperty,
                     QVariant::fromValue<QObject*>(item.widget ? static_cast<QObject*>(item.widget) : item.layout));
  return place;
}

TBodyScroller::TBodyScroller(QWidget* form) : QScrollArea(form) {
  setObjectName("BodyScroller");
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setWidgetResizable(true);
  Connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* focused) {
    if (focused && widget() && widget()->isAncestorOf(focused)) FollowFocus(focused);
  });
  qApp->installEventFilter(this);
}

TBodyScroller* TBodyScroller::FitInto(QWidget& form, QSize room) {
  QLayout* layout = form.layout();
  if (!layout) return nullptr;
  // Before the form first shows, its controls count as hidden, and their changes reach no layout by themselves.
  const auto neededSize = [layout] {
    layout->invalidate();
    layout->activate();
    return layout->totalSizeHint();
  };
  TBodyScroller* scroller = Of(form);
  if (scroller) scroller->SetLimit({QWIDGETSIZE_MAX, QWIDGETSIZE_MAX});
  StackColumns(form, room.width(), neededSize);
  form.setProperty(RearrangedProperty, RiseIntoRooms(form, room, neededSize));
  // Narrower lists may take more lines for their captions, and so come first.
  GiveUpListSize(form, Qt::Horizontal, room.width(), neededSize);
  GiveUpListSize(form, Qt::Vertical, room.height(), neededSize);
  if (!scroller) {
    const QSize needed = neededSize();
    if (needed.height() <= room.height() && needed.width() <= room.width()) return nullptr;
    const auto [holder, count] = FindBody(layout);
    if (!holder || count == 0) return nullptr;

    const QPointer<QWidget> focused = form.focusWidget();
    auto* body = new QWidget;
    body->setObjectName("Body");
    // Never narrower or shorter than it asks: what doesn't fit scrolls.
    body->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    InstallLayout(body, TakeItems(*holder, count), 0);
    KeepTheWheelFromFocusing(*body);
    scroller = new TBodyScroller(&form);
    scroller->setWidget(body);
    body->setAutoFillBackground(false);
    holder->insertWidget(0, scroller);
    if (focused) focused->setFocus();
  }
  // What lies beside the body, such as the form's margins, or a wider button row, keeps its width.
  const auto widthLimit = [&] {
    const QSize whole = neededSize();
    const QSize body = scroller->sizeHint();
    return whole.width() > room.width() ? std::max(body.width() - (whole.width() - room.width()), 0) : QWIDGETSIZE_MAX;
  };
  int width = widthLimit();
  const int least = LeastLines * scroller->fontMetrics().lineSpacing();
  scroller->SetLimit({width, QWIDGETSIZE_MAX});
  // A bar below the body, where it scrolls sideways, takes some of the height, which the lists give up first.
  if (scroller->ScrollsSideways()) GiveUpListSize(form, Qt::Vertical, room.height(), neededSize);
  const int rest = neededSize().height() - scroller->sizeHint().height();
  const int height = std::max(room.height() - rest, least);
  scroller->SetLimit({width, height});
  // A bar beside the body, where it scrolls down as well, takes some of the width, which the lists give up first. A
  // caption that takes lines makes the body taller, which may bring the bar and its spacing only then.
  if (scroller->Scrolls() && neededSize().width() > room.width() && ShareListSizes(form, Qt::Horizontal, 1)) {
    scroller->SetLimit({QWIDGETSIZE_MAX, height});
    GiveUpListSize(form, Qt::Horizontal, room.width(), [&] {
      scroller->SetLimit(scroller->fLimit);
      return neededSize();
    });
    width = widthLimit();
    scroller->SetLimit({width, height});
  }
  if (const int over = scroller->Scrolls() ? neededSize().width() - room.width() : 0; over > 0) {
    const int shown = std::min(scroller->widget()->sizeHint().width(), width);
    scroller->SetLimit({std::max(shown - over, 0), height});
  }
  neededSize();
  return scroller;
}

bool TBodyScroller::Rearranged(const QWidget& form) {
  return form.property(RearrangedProperty).toBool();
}

TBodyScroller* TBodyScroller::Of(const QWidget& form) {
  return form.findChild<TBodyScroller*>();
}

bool TBodyScroller::Scrolls() const {
  return widget() && widget()->sizeHint().height() > fLimit.height();
}

bool TBodyScroller::ScrollsSideways() const {
  return widget() && widget()->sizeHint().width() > fLimit.width();
}

QSize TBodyScroller::sizeHint() const {
  if (!widget()) return {};
  const QSize content = widget()->sizeHint();
  const int spacing = style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, this)
                          ? style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, this)
                          : 0;
  QSize shown = content;
  if (ScrollsSideways()) shown.setWidth(fLimit.width());
  if (Scrolls()) shown = {shown.width() + verticalScrollBar()->sizeHint().width() + spacing, fLimit.height()};
  if (ScrollsSideways() && !Scrolls()) shown.rheight() += horizontalScrollBar()->sizeHint().height() + spacing;
  return shown;
}

void TBodyScroller::SetLimit(QSize limit) {
  fLimit = limit;
  setHorizontalScrollBarPolicy(ScrollsSideways() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // The scroll bar keeps a little apart from the controls.
  if (QLayout* content = widget() ? widget()->layout() : nullptr) {
    content->setContentsMargins(0, 0, Scrolls() ? ControlSpacing : 0, ScrollsSideways() ? ControlSpacing : 0);
  }
  updateGeometry();
}

void TBodyScroller::FollowFocus(QWidget* focused) {
  std::vector<QWidget*> reachable;
  for (QWidget* control : FocusableControls(widget())) {
    if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(widget()) && control->isEnabled()) {
      reachable.push_back(control);
    }
  }
  // The first and the last control that Tab reaches bring along what lies before or after them, such as figures
  // that take no focus.
  QScrollBar* bar = verticalScrollBar();
  if (!reachable.empty() && focused == reachable.front()) bar->setValue(bar->minimum());
  if (!reachable.empty() && focused == reachable.back()) bar->setValue(bar->maximum());
  // The whole box comes into sight, where Qt would bring an edit's caret alone: with the buttons of a box whose inner
  // edit takes its focus, as a spin box's does, and with the margin that Qt leaves where the viewport has room for it.
  // A box larger than the view, as a set of pages whose tabs take its focus, leaves the focused control itself in
  // sight, where Qt would bring the box's middle.
  const QSize view = viewport()->size();
  QWidget* box = focused;
  for (QWidget* outer = box->parentWidget(); outer && outer != widget() && outer->focusProxy() == box &&
                                             outer->width() <= view.width() && outer->height() <= view.height();
       outer = box->parentWidget()) {
    box = outer;
  }
  const QRect place(box->mapTo(widget(), QPoint()), box->size());
  if (place.width() > view.width() || place.height() > view.height()) return ensureWidgetVisible(box);
  constexpr int margin = 50;
  ensureVisible(place.center().x(), place.center().y(), std::min(place.width() / 2 + margin, view.width() / 2),
                std::min(place.height() / 2 + margin, view.height() / 2));
}

bool TBodyScroller::TakesTheWheel(const QObject* target) const {
  const auto* control = qobject_cast<const QWidget*>(target);
  if (!control || !widget() || !widget()->isAncestorOf(control) || verticalScrollBar()->maximum() == 0) return false;
  // A list or a text scrolls itself, as anywhere; at its end Qt passes the turn on to the form.
  for (const QWidget* inner = control; inner != widget(); inner = inner->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(inner)) return false;
  }
  const QWidget* focused = control->window()->focusWidget();
  return !focused || (focused != control && !focused->isAncestorOf(control));
}

bool TBodyScroller::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  // A turn of the wheel that scrolls the form must not change the values that pass under the pointer. The focused
  // control still takes it.
  if (event->type() == QEvent::Wheel && TakesTheWheel(watched)) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace salvent
