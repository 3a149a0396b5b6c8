#include "ui/controls/vyngrid/VynGridColumn.h"

#include <algorithm>

#include <QDeadlineTimer>

#include "platform/Text.h"
#include "store/VynData.h"
#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/vyngrid/VynGrid.h"

namespace salvent {
namespace {

constexpr int TextMargin = 8;
constexpr int UsualBudget = 32;
/// A caption widens its column up to this.
constexpr int CaptionRoom = 200;
/// Fitted to its contents, a column grows to as many digits at most: a long text is cut short rather than take the
/// window.
constexpr int WidestFit = 80;
/// The rows out of sight that a sampled fit measures, at most.
constexpr int FitSample = 256;
/// Texts up to this length are codes, mostly in capitals.
constexpr int LongestCode = 12;
/// The characters of a number written as names, as the bits of a type are: room for two or three of them.
constexpr int NamesWidth = 24;

/// Numbers to the right, dates, times and flags in the middle, and words, a number's names too, from the left.
Qt::Alignment AlignmentOf(const TVynColumn& column) {
  const TVynDataType type = column.DataType();
  if (type == dtBoolean) return Qt::AlignHCenter;
  if (!column.ShowsNumber()) return Qt::AlignLeft;
  return VynNumericTypes.Has(type) ? Qt::AlignRight : Qt::AlignHCenter;
}

}  // namespace

TVynGridColumn::TVynGridColumn(TVynGrid& grid) : TTavroGridColumn(grid) {}

TVynGrid& TVynGridColumn::VynGrid() const {
  return static_cast<TVynGrid&>(Grid());
}

void TVynGridColumn::SetMapping(const QString& mapping) {
  if (mapping == fMapping) return;
  fMapping = mapping;
  UpdateBinding();
}

TVynColumn* TVynGridColumn::Binding() const {
  return fBinding;
}

void TVynGridColumn::UpdateBinding() {
  const TVynView* view = VynGrid().View();
  fBinding = view ? view->Table()->Columns().Find(fMapping) : nullptr;
  if (!fBinding) return Grid().UpdateLayout();
  SetDefaultAlignment(AlignmentOf(*fBinding));
  SetDefaultHint(fBinding->Description().isEmpty() ? fBinding->DisplayLabel() : fBinding->Description());
  SetDefaultCaption(fWindowCaption.isEmpty() ? fBinding->DisplayLabel() : fWindowCaption);
}

void TVynGridColumn::SetWindowCaption(const QString& caption) {
  fWindowCaption = caption;
  UpdateBinding();
}

int TVynGridColumn::GetSortMode() const {
  const TVynView* view = VynGrid().View();
  return view && fBinding ? view->GetSortMode(fBinding) : 0;
}

int TVynGridColumn::TextWidth(const QFont& font, const QString& text) const {
  return Grid().TextWriter().Width(font, text) + TextMargin;
}

bool TVynGridColumn::HasCheckBox() const {
  return Grid().Options().Has(tgoCheckboxes) && Index() == 0;
}

int TVynGridColumn::MeasureWidth() const {
  if (!fBinding) return TTavroGridColumn::MeasureWidth();
  const TVynDataType type = fBinding->DataType();
  const bool isCode = VynTextTypes.Has(type) && fBinding->Length() <= LongestCode;
  const bool names = VynNumericTypes.Has(type) && !fBinding->ShowsNumber();
  const int characters = names ? std::max(fBinding->DisplayWidth(), NamesWidth) : fBinding->DisplayWidth();
  int width = TextWidth(Grid().font(), QString(characters, isCode ? u'O' : u'0'));
  if (HasCheckBox()) width += TTavroGrid::CheckBoxSize + 2;
  return std::max(width, CaptionWidth());
}

/// A caption that the header wraps needs room for its longest word only.
int TVynGridColumn::CaptionWidth() const {
  const TTavroHeaderOptions options = Grid().Header().Options;
  if (!options.Has(thoVisible)) return 0;
  const int width = options.Has(thoWordWrap) ? CaptionWordWidth() + TextMargin
                                             : TextWidth(Grid().TextFont({Index(), -1}), ActualCaption());
  return std::min(width, CaptionRoom);
}

/// The widest of the cells, within a limit, and the caption.
int TVynGridColumn::OptimalWidth(int milliseconds) const {
  TVynGrid& grid = VynGrid();
  int width = DefaultWidth();
  if (fBinding) {
    const int widestFit = TextWidth(grid.font(), QString(WidestFit, u'0'));
    width = std::min(WidestCell(milliseconds > 0 ? milliseconds : UsualBudget), widestFit);
    if (IVynRender* renderer = grid.AllowedRenderer(fBinding)) renderer->Adjust(width);
    width = std::max(width, CaptionWidth());
  }
  if (grid.OnOptimize) grid.OnOptimize(this, width);
  return CheckWidth(width);
}

int TVynGridColumn::LeastWholeWidth(int milliseconds) const {
  if (!fBinding) return Width();
  const int padding = TTavroGrid::CellPadding.left() + TTavroGrid::CellPadding.right();
  const int widestFit = TextWidth(VynGrid().font(), QString(WidestFit, u'0'));
  const int cells = std::min(WidestCell(milliseconds > 0 ? milliseconds : UsualBudget), widestFit) - TextMargin;
  return CheckWidth(std::max({cells + padding, WholeCaptionWidth(), MinWidth()}));
}

int TVynGridColumn::RoomFor(const QString& text) const {
  return CheckWidth(TextWidth(VynGrid().font(), text));
}

/// Measures the rows on screen, then those below and those above them while there is time. Each text is measured in
/// the font that its cell is drawn in, such as the bold of a row that stands out: a shorter text may be the wider one,
/// as "WWW" is beside "1111", so no cell is passed over.
int TVynGridColumn::WidestCell(int milliseconds) const {
  TVynGrid& grid = VynGrid();
  const QDeadlineTimer deadline(milliseconds);
  const int col = Index();
  const int checkBox = HasCheckBox() ? TTavroGrid::CheckBoxSize : 0;
  int widest = LeastGivenWidth();
  const auto measure = [&](int row) {
    const QPoint cell{col, row};
    widest = std::max(widest, TextWidth(grid.TextFont(cell), grid.GetCellText(cell)) + checkBox);
  };

  const int lastVisible = grid.TopRow() + grid.VisibleRowCount();
  // A grid that grows its columns to the cells that it paints cut can do with a sample of the rows out of sight.
  const int outOfSight = grid.RowCount() - std::min(grid.RowCount(), lastVisible + 1) + grid.TopRow();
  const int step = grid.fSampledFit && grid.GrowToFit && GrowToFit ? std::max(1, outOfSight / FitSample) : 1;
  for (int row = grid.TopRow(); row < grid.RowCount() && (row <= lastVisible || !deadline.hasExpired());
       row += row < lastVisible ? 1 : step) {
    measure(row);
  }
  for (int row = grid.TopRow() - 1; row >= 0 && !deadline.hasExpired(); row -= step) measure(row);
  return widest;
}

std::vector<TVynGridColumn*> TVynGridColumns::Items() const {
  std::vector<TVynGridColumn*> items;
  for (int i = 0; i < Count(); ++i) items.push_back((*this)[i]);
  return items;
}

TVynGridColumn* TVynGridColumns::Find(const QString& name) const {
  for (TVynGridColumn* column : Items()) {
    if (SameText(column->Mapping(), name)) return column;
  }
  return nullptr;
}

TVynGridColumn* TVynGridColumns::Add(const QString& mapping) const {
  auto* column = static_cast<TVynGridColumn*>(fColumns.Add());
  column->SetMapping(mapping);
  return column;
}

}  // namespace salvent
