#include "ui/toolkit/layout/ListHeights.h"

#include <algorithm>
#include <cmath>

#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace salvent {
namespace {

constexpr char FewestHeightProperty[] = "fewestHeight";
constexpr char AskedHeightProperty[] = "askedHeight";
constexpr char SharedHeightProperty[] = "sharedHeight";

/// Has the layouts within the container find their sizes again. Before a form first shows, its controls count as
/// hidden, and a change of a control's least size reaches no layout by itself.
void Relayout(QWidget& container) {
  for (QLayout* inner : container.findChildren<QLayout*>()) inner->invalidate();
  for (QWidget* child : container.findChildren<QWidget*>()) child->updateGeometry();
}

}  // namespace

void LetGiveUpHeight(QWidget& control, int fewest) {
  control.setProperty(FewestHeightProperty, fewest);
}

bool ShareListHeights(QWidget& form, double share) {
  bool gives = false;
  bool changed = false;
  const auto controls = form.findChildren<QWidget*>();
  // A control comes before the one that holds it, whose least height then counts what it holds as it now is.
  for (auto found = controls.rbegin(); found != controls.rend(); ++found) {
    QWidget& control = **found;
    const QVariant fewest = control.property(FewestHeightProperty);
    if (!fewest.isValid()) continue;
    // A least height that the form has set since, as one fitted to what the list holds, is the one to come back to.
    if (control.property(SharedHeightProperty) != QVariant(control.minimumHeight())) {
      control.setProperty(AskedHeightProperty, control.minimumHeight());
    }
    if (changed) Relayout(control);
    const int asked = control.property(AskedHeightProperty).toInt();
    // What it holds besides its lines, as the tabs and buttons of a page, stays whole.
    const int least = std::min(asked, std::max(fewest.toInt(), control.minimumSizeHint().height()));
    const int height = least + static_cast<int>(std::lround(share * (asked - least)));
    gives = gives || least < asked;
    changed = changed || height != control.minimumHeight();
    control.setMinimumHeight(height);
    control.setProperty(SharedHeightProperty, height);
  }
  if (changed) Relayout(form);
  return gives;
}

}  // namespace salvent
