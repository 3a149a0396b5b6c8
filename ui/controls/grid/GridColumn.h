#pragma once

#include <algorithm>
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

  /// Never less than the least width, which may have grown since the width was given.
  int Width() const { return std::max(fWidth > 0 ? fWidth : fDefaultWidth, MinWidth()); }
  /// Kept within the limits; 0 gives the default width.
  void SetWidth(int width);
  void ResetWidth() { SetWidth(0); }
  /// 0 while the column is hidden.
  int ActualWidth() const { return Visible() ? Width() : 0; }
  int DefaultWidth() const { return fDefaultWidth; }
  bool CustomWidth() const { return Width() != fDefaultWidth; }
  /// Where the header wraps, no less than the room for the caption's widest word, so that no word is broken or cut, nor
  /// than what keeps the caption to the header's lines.
  int MinWidth() const { return std::clamp(std::max(fCaptionRoom, fLinesRoom), fMinWidth, fMaxWidth); }
  void SetMinWidth(int width);
  /// The least width that the column may be given: its least width but the room that keeps its caption to the
  /// header's lines, which follows the other captions, and so is kept by `Width` rather than by the widths given.
  int LeastGivenWidth() const { return std::clamp(fCaptionRoom, fMinWidth, fMaxWidth); }
  int MaxWidth() const { return fMaxWidth; }
  void SetMaxWidth(int width);
  /// The nearest width from `LeastGivenWidth` to the most.
  int CheckWidth(int width) const;
  /// The width that shows the contents, as far as they can be measured in the time given (0 for the usual).
  virtual int OptimalWidth(int /*milliseconds*/) const { return fDefaultWidth; }
  /// The text width of the caption's widest word in the header's font; 0 where the header doesn't wrap. The column is
  /// never narrower, so the header breaks its caption at spaces only.
  int CaptionWordWidth() const;
  /// The width that shows the caption whole, with the cell's padding: that of its widest word where the header wraps.
  /// 0 where the header shows no captions.
  int WholeCaptionWidth() const;
  /// The lines that the header wraps the caption to in a column `width` wide; 1 where it doesn't wrap.
  int CaptionLines(int width) const;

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

  void UpdateWidth();
  /// Widens the column's least width, where needed, to what wraps its caption to `lines` at most.
  void FitCaption(int lines);
  void ApplyLimits();

  TTavroGrid& fGrid;
  QString fCaption, fDefaultCaption, fHint, fDefaultHint;
  TColumnAlignment fAlignment = caDefault;
  Qt::Alignment fDefaultAlignment = Qt::AlignLeft;
  TTavroColumnOptions fOptions{tcoVisible, tcoResizable, tcoClickable, tcoDraggable};
  int fWidth = 0;
  int fDefaultWidth = DefaultColWidth;
  int fMinWidth = LeastWidth;
  /// That of the widest word of a caption that the header wraps, with the cell's padding.
  int fCaptionRoom = 0;
  /// The width that keeps such a caption to the header's lines, where its widest word doesn't.
  int fLinesRoom = 0;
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
