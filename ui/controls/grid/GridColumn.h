#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "ui/controls/grid/GridOptions.h"

namespace salvent {

class TTavroGrid;

/// One column of a grid. Its own caption, hint, alignment and width go before the defaults that its data gives it.
class TTavroGridColumn {
public:
  explicit TTavroGridColumn(TTavroGrid& grid) : fGrid(grid) {}
  TTavroGridColumn(const TTavroGridColumn&) = delete;
  virtual ~TTavroGridColumn() = default;

  TTavroGrid& Grid() const { return fGrid; }
  /// The place among all columns, hidden ones included; also the column's cell index.
  int Index() const;
  void SetIndex(int index);

  const QString& Caption() const { return fCaption; }
  /// The default caption clears the column's own.
  void SetCaption(const QString& caption);
  const QString& DefaultCaption() const { return fDefaultCaption; }
  void SetDefaultCaption(const QString& caption);
  const QString& ActualCaption() const { return fCaption.isEmpty() ? fDefaultCaption : fCaption; }
  const QString& Hint() const { return fHint; }
  void SetHint(const QString& hint) { fHint = hint == fDefaultHint ? QString() : hint; }
  void SetDefaultHint(const QString& hint) { fDefaultHint = hint; }
  const QString& ActualHint() const { return fHint.isEmpty() ? fDefaultHint : fHint; }

  TColumnAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TColumnAlignment alignment);
  Qt::Alignment CellAlignment() const;
  /// That of the caption.
  Qt::Alignment ActualAlignment() const;

  TTavroColumnOptions Options() const { return fOptions; }
  void SetOptions(TTavroColumnOptions options);
  bool Visible() const { return fOptions.Has(tcoVisible); }
  void SetVisible(bool visible) { SetOptions(visible ? fOptions + tcoVisible : fOptions - tcoVisible); }

  int Width() const { return fWidth > 0 ? fWidth : fDefaultWidth; }
  /// Kept within the limits; 0 gives the default width.
  void SetWidth(int width);
  void ResetWidth() { SetWidth(0); }
  /// 0 while the column is hidden.
  int ActualWidth() const { return Visible() ? Width() : 0; }
  int DefaultWidth() const { return fDefaultWidth; }
  bool CustomWidth() const { return Width() != fDefaultWidth; }
  int MinWidth() const { return fMinWidth; }
  void SetMinWidth(int width);
  int MaxWidth() const { return fMaxWidth; }
  void SetMaxWidth(int width);
  /// The nearest width within the limits.
  int CheckWidth(int width) const;
  /// The width that shows the contents, as far as they can be measured in the time given (0 for the usual).
  virtual int OptimalWidth(int /*milliseconds*/) const { return fDefaultWidth; }

  /// The column's place among the sort keys, from 1, negative when it descends; 0 when it is none.
  virtual int GetSortMode() const { return 0; }

  /// A number for the owner's use.
  std::int64_t Tag = 0;

protected:
  static constexpr int DefaultColWidth = 64;

  /// The default width, before the limits.
  virtual int MeasureWidth() const { return DefaultColWidth; }
  void SetDefaultAlignment(Qt::Alignment alignment) { fDefaultAlignment = alignment; }

private:
  friend TTavroGrid;

  static constexpr int LeastWidth = 10;

  void UpdateWidth() { fDefaultWidth = CheckWidth(MeasureWidth()); }
  void ApplyLimits();

  TTavroGrid& fGrid;
  QString fCaption, fDefaultCaption, fHint, fDefaultHint;
  TColumnAlignment fAlignment = caDefault;
  Qt::Alignment fDefaultAlignment = Qt::AlignLeft;
  TTavroColumnOptions fOptions{tcoVisible, tcoResizable, tcoClickable, tcoDraggable};
  int fWidth = 0;
  int fDefaultWidth = DefaultColWidth;
  int fMinWidth = LeastWidth;
  int fMaxWidth = 10'000;
};

/// The columns of a grid, in the order in which they show.
class TTavroGridColumns {
public:
  explicit TTavroGridColumns(TTavroGrid& grid) : fGrid(grid) {}

  int Count() const { return static_cast<int>(fItems.size()); }
  /// Throws EListError outside the list.
  TTavroGridColumn* operator[](int index) const;
  auto begin() const { return fItems.begin(); }
  auto end() const { return fItems.end(); }

  TTavroGridColumn* Add();
  void Delete(int index);
  void Clear();
  void Move(int from, int to);

private:
  TTavroGrid& fGrid;
  std::vector<std::unique_ptr<TTavroGridColumn>> fItems;
};

}  // namespace salvent
