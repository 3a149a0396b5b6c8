#pragma once

#include <QString>

#include "store/model/VynPointer.h"
#include "store/views/VynView.h"

class QLineEdit;
class QWidget;

namespace salvent {

class TKelmaNumberEdit;
class TVynLookupCombo;

/// The editor of one store column: a number edit, a lookup combo or a plain edit. Its widget belongs to the parent.
class TColumnEditor {
public:
  /// `accept` filters the list of a lookup combo.
  TColumnEditor(TVynColumn* column, QWidget* parent, const TVynAcceptRecordEvent& accept);

  /// Null once the column is destroyed.
  TVynColumn* Column() const { return fColumn; }
  /// The column that takes the value: for a lookup column, its key column.
  TVynColumn* Target() const;
  QLineEdit* Edit() const { return fEdit; }
  // Null for an editor of another kind.
  TKelmaNumberEdit* Number() const;
  TVynLookupCombo* Combo() const;

  bool IsEmpty() const { return Value().IsEmpty(); }
  /// Whether the user typed what the column can't take: a number beyond its limits, or a text longer than its field.
  bool Refused() const;
  /// Focuses the editor and says what it takes.
  void PointAtRefusal() const;
  void Load(const TVynRecord& row) const;
  /// An empty editor writes the empty text to a key column and null to any other.
  void Store(TVynRecord& row) const;

private:
  Variant Value() const;

  TVynPointer<TVynColumn> fColumn;
  QLineEdit* fEdit;
};

}  // namespace salvent
