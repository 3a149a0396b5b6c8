#pragma once

#include <QColor>

#include "ui/toolkit/forms/Form.h"
#include "ui/toolkit/forms/Frame.h"

namespace salvent {

/// The base of every frame of the terminal.
class TfrBase : public TFrame {
  Q_OBJECT

public:
  explicit TfrBase(QWidget* owner = nullptr) : TFrame(owner) {}

  /// The form that the frame lies on, or null.
  TForm* ParentForm() const { return GetParentForm(parent()); }

  /// For descendants to give a meaning.
  QColor Color;
};

/// A page contributed to a set-up dialog that reads and writes its own settings when the dialog does.
class IKelmaPropertySheet {
public:
  virtual ~IKelmaPropertySheet() = default;

  /// Shows the settings; called when the dialog fills its own pages.
  virtual void InitSheet() = 0;
  /// Stores them; called when the dialog is confirmed, after it has stored its own.
  virtual void SaveSheet() = 0;
};

/// A set-up dialog to which table windows contribute pages.
class IKelmaPropertySheets {
public:
  virtual ~IKelmaPropertySheets() = default;

  /// Adds a page and places the control on it, translated.
  virtual void AddCustomSheet(const QString& name, const QString& caption, QWidget* control) = 0;
  /// A contributed page was changed.
  virtual void CustomSheetChanged() {}
};

}  // namespace salvent
