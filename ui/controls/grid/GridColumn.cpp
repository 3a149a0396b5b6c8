#include "ui/controls/grid/GridColumn.h"

#include <algorithm>

#include <QFontMetrics>

#include "platform/Exceptions.h"
#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/grid/Grid.h"

namespace salvent {

int TTavroGridColumn::Index() const {
  const auto& columns = fGrid.Columns();
  return static_cast<int>(std::ranges::find(columns, this, &std::unique_ptr<TTavroGridColumn>::get) - columns.begin());
}

void TTavroGridColumn::SetIndex(int index) {
  fGrid.Columns().Move(Index(), std::clamp(index, 0, fGrid.ColCount() - 1));
}

void TTavroGridColumn::SetCaption(const QString& caption) {
  if (caption == fCaption) return;
  fCaption = caption == fDefaultCaption ? QString() : caption;
  fGrid.UpdateLayout();
}

void TTavroGridColumn::SetDefaultCaption(const QString& caption) {
  fDefaultCaption = caption;
  fGrid.UpdateLayout();
}

void TTavroGridColumn::SetAlignment(TColumnAlignment alignment) {
  fAlignment = alignment;
  fGrid.Invalidate();
}

Qt::Alignment TTavroGridColumn::CellAlignment() const {
  switch (fAlignment) {
    case caLeft: return Qt::AlignLeft;
    case caRight: return Qt::AlignRight;
    case caCenter: return Qt::AlignHCenter;
    case caDefault: break;
  }
  return fDefaultAlignment;
}

Qt::Alignment TTavroGridColumn::ActualAlignment() const {
  return fGrid.Header().Options.Has(thoAlwaysLeft) ? Qt::AlignLeft : CellAlignment();
}

void TTavroGridColumn::SetOptions(TTavroColumnOptions options) {
  if (options == fOptions) return;
  fOptions = options;
  fGrid.UpdateLayout();
}

void TTavroGridColumn::SetWidth(int width) {
  const int before = Width();
  fWidth = width > 0 ? CheckWidth(width) : 0;
  if (Width() != before) fGrid.ColumnResized(*this);
}

void TTavroGridColumn::SetMinWidth(int width) {
  fMinWidth = std::clamp(width, LeastWidth, fMaxWidth);
  ApplyLimits();
}

void TTavroGridColumn::SetMaxWidth(int width) {
  fMaxWidth = std::max(width, fMinWidth);
  ApplyLimits();
}

int TTavroGridColumn::CheckWidth(int width) const {
  return std::clamp(width, LeastGivenWidth(), fMaxWidth);
}

int TTavroGridColumn::CaptionWordWidth() const {
  const TTavroHeaderOptions options = fGrid.Header().Options;
  if (!options.Has(thoVisible) || !options.Has(thoWordWrap) || options.Has(thoTinySize)) return 0;
  const QFont font = fGrid.TextFont({Index(), -1});
  int widest = 0;
  for (const QString& word : ActualCaption().split(u' ', Qt::SkipEmptyParts)) {
    widest = std::max(widest, fGrid.TextWriter().Width(font, word));
  }
  return widest;
}

int TTavroGridColumn::WholeCaptionWidth() const {
  const TTavroHeaderOptions options = fGrid.Header().Options;
  if (!options.Has(thoVisible) || options.Has(thoTinySize)) return 0;
  const int text = options.Has(thoWordWrap) ? CaptionWordWidth()
                                            : fGrid.TextWriter().Width(fGrid.TextFont({Index(), -1}), ActualCaption());
  return text + TTavroGrid::CellPadding.left() + TTavroGrid::CellPadding.right();
}

int TTavroGridColumn::CaptionLines(int width) const {
  const TTavroHeaderOptions options = fGrid.Header().Options;
  if (!options.Has(thoVisible) || !options.Has(thoWordWrap) || options.Has(thoTinySize)) return 1;
  const QFontMetrics metrics(fGrid.TextFont({Index(), -1}));
  const int room = std::max(width - TTavroGrid::CellPadding.left() - TTavroGrid::CellPadding.right(), 1);
  const int height = metrics.boundingRect(0, 0, room, 0, Qt::TextWordWrap, ActualCaption()).height();
  return std::max(1, 1 + (height - metrics.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
}

void TTavroGridColumn::FitCaption(int lines) {
  if (CaptionLines(Width()) <= lines) return;
  // Wrapping only narrows the lines as the column does, so the least width that keeps to `lines` lies between the
  // present one and that of the caption on one line.
  const int padding = TTavroGrid::CellPadding.left() + TTavroGrid::CellPadding.right();
  int narrow = Width();
  int wide = fGrid.TextWriter().Width(fGrid.TextFont({Index(), -1}), ActualCaption()) + padding;
  while (narrow + 1 < wide) {
    const int middle = narrow + (wide - narrow) / 2;
    (CaptionLines(middle) <= lines ? wide : narrow) = middle;
  }
  fLinesRoom = wide;
}

void TTavroGridColumn::UpdateWidth() {
  const int word = CaptionWordWidth();
  fCaptionRoom = word > 0 ? word + TTavroGrid::CellPadding.left() + TTavroGrid::CellPadding.right() : 0;
  fLinesRoom = 0;
  fDefaultWidth = CheckWidth(MeasureWidth());
}

void TTavroGridColumn::ApplyLimits() {
  if (CheckWidth(Width()) != Width()) SetWidth(Width());
}

TTavroGridColumn* TTavroGridColumns::operator[](int index) const {
  CheckListIndex(index, Count());
  return fItems[index].get();
}

TTavroGridColumn* TTavroGridColumns::Add() {
  TTavroGridColumn* column = fItems.emplace_back(fGrid.CreateColumn()).get();
  fGrid.UpdateLayout();
  return column;
}

void TTavroGridColumns::Delete(int index) {
  CheckListIndex(index, Count());
  fItems.erase(fItems.begin() + index);
  fGrid.UpdateLayout();
}

void TTavroGridColumns::Clear() {
  fItems.clear();
  fGrid.UpdateLayout();
}

void TTavroGridColumns::Move(int from, int to) {
  CheckListIndex(from, Count());
  CheckListIndex(to, Count());
  if (from == to) return;
  auto column = std::move(fItems[from]);
  fItems.erase(fItems.begin() + from);
  fItems.insert(fItems.begin() + to, std::move(column));
  fGrid.ColumnMoved(from, to);
}

}  // namespace salvent
