#include "ui/toolkit/layout/ListHeights.h"

#include <algorithm>
#include <cmath>

#include <QLayout>
#include <QListView>
#include <QVariant>
#include <QWidget>

namespace salvent {
namespace {

/// The names of the properties that keep a control's fewest, asked and shared size one way.
struct TSizeProperties {
  const char* fewest;
  const char* asked;
  const char* shared;
};

constexpr TSizeProperties HeightProperties{"fewestHeight", "askedHeight", "sharedHeight"};
constexpr TSizeProperties WidthProperties{"fewestWidth", "askedWidth", "sharedWidth"};

const TSizeProperties& PropertiesOf(Qt::Orientation orientation) {
  return orientation == Qt::Vertical ? HeightProperties : WidthProperties;
}

int Extent(QSize size, Qt::Orientation orientation) {
  return orientation == Qt::Vertical ? size.height() : size.width();
}

void SetLeast(QWidget& control, Qt::Orientation orientation, int extent) {
  if (orientation == Qt::Vertical) {
    control.setMinimumHeight(extent);
  } else {
    control.setMinimumWidth(extent);
  }
}

}  // namespace

void Relayout(QWidget& container) {
  for (QLayout* inner : container.findChildren<QLayout*>()) inner->invalidate();
  for (QWidget* child : container.findChildren<QWidget*>()) child->updateGeometry();
}

void LetGiveUpHeight(QWidget& control, int fewest) {
  control.setProperty(HeightProperties.fewest, fewest);
}

void LetGiveUpWidth(QWidget& control, int fewest) {
  control.setProperty(WidthProperties.fewest, fewest);
}

bool GaveUpWidth(const QWidget& control) {
  const QVariant shared = control.property(WidthProperties.shared);
  return shared.isValid() && shared.toInt() == control.minimumWidth() &&
         shared.toInt() < control.property(WidthProperties.asked).toInt();
}

bool ShareListSizes(QWidget& form, Qt::Orientation orientation, double share) {
  const TSizeProperties& names = PropertiesOf(orientation);
  bool gives = false;
  bool changed = false;
  const auto controls = form.findChildren<QWidget*>();
  // A control comes before the one that holds it, whose least size then counts what it holds as it now is.
  for (auto found = controls.rbegin(); found != controls.rend(); ++found) {
    QWidget& control = **found;
    const QVariant fewest = control.property(names.fewest);
    if (!fewest.isValid()) continue;
    // A least size that the form has set since, as one fitted to what the list holds, is the one to come back to.
    // A control without a least size of its own, as a check box, asks for the size that it would have.
    const int current = Extent(control.minimumSize(), orientation);
    if (control.property(names.shared) != QVariant(current))
      control.setProperty(names.asked, current > 0 ? current : Extent(control.sizeHint(), orientation));
    if (changed) Relayout(control);
    const int asked = control.property(names.asked).toInt();
    // What it holds besides its lines, as the tabs and buttons of a page or a grid's header, stays whole; a plain
    // list holds nothing but its lines, and may keep the fewest that it names, fewer than its scroll bar's arrows ask.
    const int held = qobject_cast<QListView*>(&control) ? 0 : Extent(control.minimumSizeHint(), orientation);
    const int least = std::min(asked, std::max(fewest.toInt(), held));
    const int extent = least + static_cast<int>(std::lround(share * (asked - least)));
    gives = gives || least < asked;
    changed = changed || extent != current;
    SetLeast(control, orientation, extent);
    control.setProperty(names.shared, extent);
  }
  if (changed) Relayout(form);
  return gives;
}

namespace {

/// Whether a control that holds this one, as a page of tabs, has given up width below what this one now asks: its own
/// least width hides the need from the form, and this one would reach past its edge.
bool HolderTooNarrow(const QWidget& control, const QWidget& form) {
  for (const QWidget* holder = control.parentWidget(); holder && holder != &form; holder = holder->parentWidget()) {
    if (GaveUpWidth(*holder) && holder->minimumSizeHint().width() > holder->minimumWidth()) return true;
  }
  return false;
}

}  // namespace

void TakeBackSpareWidth(QWidget& form, int room, const std::function<int()>& neededWidth) {
  const TSizeProperties& names = WidthProperties;
  for (QWidget* control : form.findChildren<QWidget*>()) {
    const int shared = control->property(names.shared).toInt();
    const int asked = control->property(names.asked).toInt();
    if (!control->property(names.fewest).isValid() || !GaveUpWidth(*control)) continue;
    SetLeast(*control, Qt::Horizontal, asked);
    control->setProperty(names.shared, asked);
    Relayout(form);
    if (neededWidth() <= room && !HolderTooNarrow(*control, form)) continue;
    SetLeast(*control, Qt::Horizontal, shared);
    control->setProperty(names.shared, shared);
    Relayout(form);
  }
}

}  // namespace salvent
