#include <algorithm>
#include <utility>

#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTimer>

#include "platform/FormatSettings.h"
#include "store/VynData.h"
#include "store/types/VynSplit.h"
#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridExporter.h"
#include "ui/toolkit/helpers/Screen.h"

namespace salvent {
namespace {

/// The milliseconds that all columns share.
constexpr int OptimizeBudget = 500;
/// Time to measure rows out of sight for a column that grows, in milliseconds.
constexpr int GrowBudget = 1;

TCellTextWriter::TOverflow OverflowOf(TTextShortenStyle style, const TVynColumn& source) {
  const bool asterisks = style == tsAuto ? source.ShowsNumber() : style == tsAsterisk;
  return asterisks ? TCellTextWriter::TOverflow::Asterisks : TCellTextWriter::TOverflow::Ellipsis;
}

}  // namespace

TVynColumn* TVynGrid::BindingAt(int col) const {
  const TVynGridColumn* column = ColumnByCell(col);
  return column ? column->Binding() : nullptr;
}

IVynRender* TVynGrid::AllowedRenderer(const TVynColumn* column) const {
  if (!column || (fOptionsEx.Has(egoSkipRendering) && !column->Attributes().Has(caAlwaysRender))) return nullptr;
  return column->Renderer().get();
}

QString TVynGrid::GetCellText(QPoint cell) const {
  TVynRecord* row = RecordAt(cell.y());
  return row && BindingAt(cell.x()) ? GetRecordText(ColumnByCell(cell.x()), row) : QString();
}

QString TVynGrid::GetRecordText(TVynGridColumn* column, TVynRecord* row) const {
  QString text = row->Format(column->Binding());
  if (OnGetText) OnGetText(column, row, text);
  return text;
}

bool TVynGrid::FormatCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states) {
  if (!TTavroGrid::FormatCell(canvas, rect, cell, states)) return false;
  const TVynColumn* source = BindingAt(cell.x());
  IVynRender* renderer = AllowedRenderer(source);
  const TVynRecord* row = renderer ? RecordAt(cell.y()) : nullptr;
  return !row || renderer->Format(canvas, source, row, rect);
}

void TVynGrid::RenderCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states) {
  TTavroGrid::RenderCell(canvas, rect, cell, states);
  const TVynColumn* source = BindingAt(cell.x());
  TVynRecord* row = RecordAt(cell.y());
  if (!source || !row) return;
  if (IVynRender* renderer = AllowedRenderer(source); renderer && renderer->Render(canvas, source, row, rect)) return;

  TVynGridColumn* column = ColumnByCell(cell.x());
  const bool shortened = TextWriter().Draw(canvas, rect, GetRecordText(column, row), column->CellAlignment(),
                                           OverflowOf(column->Shorten, *source));
  if (shortened && GrowToFit && column->GrowToFit && column->Visible()) {
    if (fGrowing.isEmpty()) QTimer::singleShot(0, this, [this] { GrowColumns(); });
    fGrowing.insert(cell.x());
  }
}

/// The widths change outside painting. A column that can grow no more asks again only when it is painted again.
void TVynGrid::GrowColumns() {
  const QSet<int> growing = std::exchange(fGrowing, {});
  if (!GrowToFit) return;
  BatchLayout([&] {
    for (const int col : growing) {
      if (col >= ColCount()) continue;
      TVynGridColumn* column = ColumnByCell(col);
      if (!column->GrowToFit) continue;
      if (const int width = FittedWidth(*column, GrowBudget); width > column->Width()) column->SetWidth(width);
    }
  });
}

/// What the column's renderer or formatter has to say; else the cell's text, if that doesn't fit.
QString TVynGrid::GetCellHint(QPoint cell) const {
  const TVynColumn* source = BindingAt(cell.x());
  const TVynRecord* row = RecordAt(cell.y());
  if (!source || !row) return {};
  for (IHintProvider* provider : {dynamic_cast<IHintProvider*>(AllowedRenderer(source)),
                                  dynamic_cast<IHintProvider*>(source->Formatter().get())}) {
    if (QString hint = provider ? provider->GetHint(source, row) : QString(); !hint.isEmpty()) return hint;
  }
  // A check mark takes the start of its cell, and cuts the text beside it sooner.
  const QString text = GetCellText(cell);
  const int checkBox = ColumnByCell(cell.x())->HasCheckBox() ? CheckBoxSize : 0;
  const int room = (GetActualCellBounds(cell) - CellPadding).width() - checkBox;
  return TextWriter().Width(font(), text) > room ? text : QString();
}

int TVynGrid::HandleSearch(int col, const QString& text) const {
  const TVynColumn* source = BindingAt(col);
  const int count = ViewRowCount();
  if (!source || count == 0) return -1;
  if (SearchMode == vsmView) {
    if (source->IsReference() || !VynTextTypes.Has(source->DataType())) return -1;
    return View()->Find({text}, source->Name(), {loNoCase, loPartial});
  }

  const bool numeric = VynNumericTypes.Has(source->DataType());
  for (int passed = 0; passed < count; ++passed) {
    const int row = (std::max(Current().y(), 0) + passed) % count;
    QString candidate = GetCellText({col, row}).replace(QChar::Nbsp, u' ');
    if (numeric) candidate.remove(u' ');
    if (!candidate.isEmpty() && candidate.startsWith(text, Qt::CaseInsensitive)) return row;
  }
  return -1;
}

void TVynGrid::DoClickCell(QPoint cell, Qt::KeyboardModifiers modifiers) {
  if (cell.y() < 0 && View() && BindingAt(cell.x())) SortBy(cell.x(), modifiers.testFlag(Qt::ControlModifier));
  TTavroGrid::DoClickCell(cell, modifiers);
}

/// Takes the column from unsorted to ascending, to descending and back; alone, or beside the other keys.
void TVynGrid::SortBy(int col, bool addKey) {
  const TVynGridColumn& column = *ColumnByCell(col);
  const int mode = !addKey && SortedCount() > 1 ? 0 : column.GetSortMode();
  const QString term = mode > 0 ? column.Mapping() + " desc" : mode < 0 ? QString() : column.Mapping();
  QStringList terms = addKey ? Split(View()->OrderBy(), u',') : QStringList();
  if (addKey && mode != 0) {
    terms[std::abs(mode) - 1] = term;
  } else {
    terms.append(term);
  }

  const TWaitCursor wait;
  MoveFocusTo({col, Current().y()}, true, {});
  View()->SetOrderBy(Unite(terms, u','));
  ScrollIntoView(Current());
}

void TVynGrid::OptimizeColumns(bool sampled) {
  SetOption(tgoFitWidth, false);
  const QScopedValueRollback sampling(fSampledFit, sampled);
  BatchLayout([this] {
    for (TVynGridColumn* column : Columns().Items()) {
      if (column->Visible()) column->SetWidth(FittedWidth(*column, std::max(OptimizeBudget / ColCount(), 1)));
    }
  });
}

int TVynGrid::FittedWidth(const TVynGridColumn& column, int milliseconds) const {
  return fTight ? column.LeastWholeWidth(milliseconds) : column.OptimalWidth(milliseconds);
}

void TVynGrid::WidenColumns() {
  BatchLayout([this] {
    for (TVynGridColumn* column : Columns().Items()) {
      if (!column->Visible() || !column->GrowToFit) continue;
      if (const int width = FittedWidth(*column, std::max(OptimizeBudget / ColCount(), 1)); width > column->Width())
        column->SetWidth(width);
    }
  });
}

bool TVynGrid::TightenColumns() {
  if (fTight || !ScrollsAcross(width())) return fTight;
  fTight = true;
  fLooseFitWidth = Options().Has(tgoFitWidth);
  SetOption(tgoFitWidth, false);
  BatchLayout([this] {
    for (TVynGridColumn* column : Columns().Items()) {
      if (column->Visible()) column->SetWidth(column->LeastWholeWidth(std::max(OptimizeBudget / ColCount(), 1)));
    }
  });
  return true;
}

void TVynGrid::resizeEvent(QResizeEvent* event) {
  TTavroGrid::resizeEvent(event);
  if (!fTight || event->size().width() <= event->oldSize().width()) return;
  // Widened again, the columns take back the room beside their texts once all of them have it.
  const int budget = std::max(OptimizeBudget / ColCount(), 1);
  int wider = 0;
  for (const TVynGridColumn* column : Columns().Items()) {
    if (column->Visible()) wider += column->OptimalWidth(budget) - column->Width();
  }
  if (ScrollsAcross(width() - wider)) return;
  fTight = false;
  SetOption(tgoFitWidth, fLooseFitWidth);
  OptimizeColumns();
}

void TVynGrid::CopyToClipboard(bool prettyNames, bool whole) {
  if (!View() || !View()->Actual() || ColCount() == 0) return;
  // Other programs of the computer read the copy, as they read a file that they share with the terminal: its numbers
  // and dates go in the regional conventions, whatever the terminal's language.
  const QScopedValueRollback shared(FormatSettings(), SharedTextSettings());
  if (whole) {
    ClipboardCopy(ExportGridText(*this, prettyNames));
  } else if (IsCellValid(Current())) {
    ClipboardCopy(GetCellText(Current()));
  }
}

}  // namespace salvent
