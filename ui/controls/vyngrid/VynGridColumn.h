#pragma once

#include <vector>

#include "store/model/VynPointer.h"
#include "ui/controls/grid/GridColumn.h"

class QFont;

namespace salvent {

class TVynGrid;

/// What stands for a text that doesn't fit: tsAuto is asterisks for numbers and times, and an ellipsis for the rest.
enum class TTextShortenStyle { tsAuto, tsAsterisk, tsEllipsis };
using enum TTextShortenStyle;

/// A grid column that shows the store column of a given name.
class TVynGridColumn : public TTavroGridColumn {
public:
  explicit TVynGridColumn(TVynGrid& grid);

  const QString& Mapping() const { return fMapping; }
  void SetMapping(const QString& mapping);
  /// Null without a view, or when its table has no such column.
  TVynColumn* Binding() const;
  /// Finds the store column again, and takes the default caption, hint and alignment from it.
  void UpdateBinding();
  /// The caption that the window gives the column in place of its store column's; empty for that one.
  const QString& WindowCaption() const { return fWindowCaption; }
  void SetWindowCaption(const QString& caption);
  /// Whether the grid made the column itself, and so drops it with its view.
  bool Created() const { return fCreated; }

  int GetSortMode() const override;
  /// At least as wide as the caption and as the texts of the cells, in the fonts that they are drawn in.
  int OptimalWidth(int milliseconds) const override;
  /// The least width that shows the caption's words and the texts of the cells whole, with the cell's padding alone
  /// beside them and no room for a renderer's image: a cell that draws one shows its text cut, and so widens a column
  /// that grows to fit.
  int LeastWholeWidth(int milliseconds) const;
  /// The width that shows the text in a cell of the column, within its limits.
  int RoomFor(const QString& text) const;

  TTextShortenStyle Shorten = tsAuto;
  /// Cleared, the column keeps its width while the grid grows the others to fit their cells, as one that the user has
  /// sized does.
  bool GrowToFit = true;

protected:
  int MeasureWidth() const override;

private:
  friend TVynGrid;

  TVynGrid& VynGrid() const;
  int TextWidth(const QFont& font, const QString& text) const;
  /// The width that shows the caption whole, up to a limit that keeps a long one from taking the grid; 0 without a
  /// header.
  int CaptionWidth() const;
  bool HasCheckBox() const;
  int WidestCell(int milliseconds) const;

  QString fMapping;
  QString fWindowCaption;
  TVynPointer<TVynColumn> fBinding;
  bool fCreated = false;
};

/// The columns of a store-bound grid, by their own type. A handle: pass it by value.
class TVynGridColumns {
public:
  explicit TVynGridColumns(TTavroGridColumns& columns) : fColumns(columns) {}

  int Count() const { return fColumns.Count(); }
  TVynGridColumn* operator[](int index) const { return static_cast<TVynGridColumn*>(fColumns[index]); }
  /// A copy of the list, which may be walked while columns move.
  std::vector<TVynGridColumn*> Items() const;
  /// By mapping, in any letter case; null when there is none.
  TVynGridColumn* Find(const QString& name) const;

  TVynGridColumn* Add(const QString& mapping = {}) const;
  void Delete(int index) const { fColumns.Delete(index); }
  void Clear() const { fColumns.Clear(); }

private:
  TTavroGridColumns& fColumns;
};

}  // namespace salvent
