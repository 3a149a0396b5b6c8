#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

class TVynGrid;

/// Finds the next row whose cell in the grid's current column holds a text, from the row after the focused one and
/// round to the top. The dialog stays open for the next find.
class TdlgColumnSearch : public TdlgBase {
  Q_OBJECT

public:
  TdlgColumnSearch(QObject* owner, TVynGrid& grid, bool contains);

  /// The row found, or -1; from `from` on, round to the top.
  static int FindRow(const TVynGrid& grid, int column, int from, const QString& text, bool contains);

  /// The text of the last search, which the next one offers.
  static QString& LastText();

protected:
  void DoShow() override;
  void UpdateActions() override;

private:
  void FindNext();

  TVynGrid& fGrid;

  QLabel* lbText = Add<QLabel>("lbText", "&Find:");
  QLineEdit* edText = Add<QLineEdit>("edText");
  QLabel* lbColumn = Add<QLabel>("lbColumn");
  QCheckBox* cbContains = Add<QCheckBox>("cbContains", "Anywhere in the &cell");
  QLabel* NotFound = Add<QLabel>("NotFound");
  QPushButton* btnFind = AddButton("btnFind", "Find &Next");
  QPushButton* btnClose = AddButton("btnClose", "Close", mrCancel);
};

}  // namespace salvent
