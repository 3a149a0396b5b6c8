#pragma once

#include <QHash>
#include <QString>

class QWidget;

namespace salvent {

struct TToolbarProperties {
  QString Caption;
  bool Customizable = false;
  bool Visible = true;  ///< Shown by default.
};

/// The main window's toolbars and what the user sees them as.
class TToolbarManager {
public:
  /// Throws EListError for a toolbar that is registered already.
  void Register(const QWidget* toolbar, const TToolbarProperties& properties);

private:
  QHash<const QWidget*, TToolbarProperties> fToolbars;
};

}  // namespace salvent
