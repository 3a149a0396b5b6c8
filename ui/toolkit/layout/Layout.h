#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include <Qt>

class QBoxLayout;
class QLayout;
class QSpacerItem;
class QTabWidget;
class QWidget;

// The layout builder: a form's layout is one nested expression, such as
// `Column{Field(Price, edPrice), Inside(Options, Row{Buy, Sell}), Buttons{Ok, Cancel}}`.
// A hidden control takes no room. Each item must be used exactly once.

namespace salvent {

inline constexpr int FormMargin = 12;
/// The widest that a dialog opens, so that it fits a small screen beside the main window's edge.
inline constexpr int DialogWidthLimit = 900;
inline constexpr int ControlSpacing = 6;

/// A control, a nested layout or a gap, on its way into a layout.
struct TLayoutItem {
  TLayoutItem() = default;
  TLayoutItem(std::nullptr_t) {}
  TLayoutItem(QWidget* control) : widget(control) {}
  TLayoutItem(QLayout* nested) : layout(nested) {}

  void AddTo(QBoxLayout& box) const;

  QWidget* widget = nullptr;
  QLayout* layout = nullptr;
  QSpacerItem* spacer = nullptr;
  int stretch = 0;
  int columnSpan = 1;
  Qt::Alignment alignment;
};

using TLayoutItems = std::vector<TLayoutItem>;

/// Items side by side. They keep to the left, unless one of them can use the spare room.
struct Row : TLayoutItem {
  Row(std::initializer_list<TLayoutItem> items) : Row(TLayoutItems(items)) {}
  explicit Row(const TLayoutItems& items);
};

/// Items one below the other. They keep to the top, unless one of them can use the spare room.
struct Column : TLayoutItem {
  Column(std::initializer_list<TLayoutItem> items) : Column(TLayoutItems(items)) {}
  explicit Column(const TLayoutItems& items);
};

/// Rows of cells whose columns line up; nullptr is an empty cell.
struct Grid : TLayoutItem {
  Grid(std::initializer_list<TLayoutItems> rows) : Grid(std::vector<TLayoutItems>(rows)) {}
  explicit Grid(const std::vector<TLayoutItems>& rows);
};

/// A dialog's row of buttons, kept to the right and a little apart from what is above. With a Stretch() among them,
/// those before it go to the left.
struct Buttons : TLayoutItem {
  Buttons(std::initializer_list<TLayoutItem> items) : Buttons(TLayoutItems(items)) {}
  explicit Buttons(const TLayoutItems& items);
};
/// Whether the layout is a row made by Buttons.
bool IsButtonRow(const QLayout* layout);

/// Marks what scrolls when the form is too tall for its screen. Without a mark, all that lies above the button row
/// scrolls.
TLayoutItem Scrollable(const TLayoutItem& item);
/// Whether the layout was made by Scrollable.
bool IsScrollable(const QLayout* layout);

/// A label (or check box) and its editor. The editors of the fields that lie one below the other line up, across
/// frames and group boxes. Without a label the item is indented to the editors' column.
TLayoutItem Field(QWidget* label, const TLayoutItem& editor);

/// Lays `content` out in a group box, panel or page, and stands for that container.
TLayoutItem Inside(QWidget* container, const TLayoutItem& content);
TLayoutItem Inside(QWidget* container, const TLayoutItem& content, int margin);

/// One page of Tabs(). The page widget's window title is the tab's text.
struct TTabPage {
  QWidget* page;
  TLayoutItem content;
};
TLayoutItem Tabs(QTabWidget* tabs, std::initializer_list<TTabPage> pages);

/// A gap that takes the spare room.
TLayoutItem Stretch();
TLayoutItem Space(int pixels = ControlSpacing);
/// A thin horizontal line.
TLayoutItem Separator();

/// Gives the item a share of the spare room of its row or column; in a grid, of the width.
TLayoutItem Grow(TLayoutItem item, int share = 1);
TLayoutItem Aligned(TLayoutItem item, Qt::Alignment alignment);
/// Lets a grid cell cover several columns.
TLayoutItem Span(TLayoutItem item, int columns);
/// Moves the item in by the width of a check mark, as for the options that a check box governs.
TLayoutItem Indent(const TLayoutItem& item);
/// Sets the gap between the items of a row, column or grid.
TLayoutItem Spaced(TLayoutItem item, int spacing);
/// Makes the item at least as wide as that many digits.
TLayoutItem MinWidth(const TLayoutItem& item, int characters);

/// Makes an editor just wide enough for that many digits.
TLayoutItem Width(QWidget* control, int characters);
/// However short the screen, a list, grid or memo that MinSize sized keeps this many lines, unless it says fewer.
inline constexpr int LeastListLines = 5;
/// Gives a list, grid or memo its least size, in digits and text lines; on a short screen it gives up lines down to
/// `fewestLines`, and on a narrow one width down to a few words.
TLayoutItem MinSize(QWidget* control, int characters, int lines, int fewestLines = LeastListLines);
/// Lets a label break its text into lines, which are at least that many digits wide.
TLayoutItem Wrapped(QWidget* label, int characters = 40);

/// Makes `content` the container's layout. Controls that only its former layout held are hidden.
void InstallLayout(QWidget* container, const TLayoutItem& content, int margin);
/// Adds an item below what the container has.
void AppendToLayout(QWidget* container, const TLayoutItem& item);

}  // namespace salvent
