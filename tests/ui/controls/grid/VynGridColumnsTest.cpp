#include <algorithm>

#include <QHelpEvent>

#include <gmock/gmock.h>

#include "tests/ui/controls/grid/StoreGridTest.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/grid/CellTextWriter.h"
#include "ui/controls/vyngrid/VynGrid.h"

namespace salvent {
namespace {

TEST_F(StoreGrid, FitsEachColumnToItsCaptionAndToItsCellsInTheFontsThatTheyAreDrawnIn) {
  Grid.Columns()[0]->SetCaption("Urgent");
  Grid.Columns()[1]->SetCaption("Value of the day");
  Prices.Set(7, "NAME", "WWWWWWWW");
  Grid.OnFormatCell = [](TCellCanvas& canvas, QRect&, QPoint cell, TKelmaDrawStates) {
    if (cell.y() == 7) canvas.Font.setBold(true);
  };
  const QString tooLong(300, u'x');
  Grid.OnGetText = [&](TVynGridColumn* column, TVynRecord* row, QString& text) {
    if (column->Mapping() == "PRICE" && row == Prices.Row(3)) text = tooLong;
  };
  QFont bold = Grid.font();
  bold.setBold(true);
  const auto room = [&](int col) { return (Grid.GetActualCellBounds({col, 0}) - TTavroGrid::CellPadding).width(); };
  const auto advance = [&](const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
  };

  Grid.OptimizeColumns();

  EXPECT_LE(advance("Urgent", Grid.font()), room(0));
  EXPECT_LE(advance("Value of the day", Grid.font()), room(1));
  EXPECT_LE(advance("WWWWWWWW", bold), room(2));
  EXPECT_GT(advance("WWWWWWWW", bold), advance("WWWWWWWW", Grid.font()));
  // A text too long for any window is cut rather than widen its column past some eighty digits.
  EXPECT_GE(room(1), advance(QString(80, u'0'), Grid.font()));
  EXPECT_LT(room(1), advance(tooLong, Grid.font()) / 2);

  // Wrapped beside another caption that wraps, a caption needs room for its longest word.
  Grid.SetHeaderOptions({thoVisible, thoWordWrap});
  Grid.Columns()[0]->SetCaption("Urgent for the desk of the day");
  Grid.OnGetText = nullptr;
  Grid.OptimizeColumns();
  EXPECT_LE(advance("Value", Grid.font()), room(1));
  EXPECT_LT(room(1), advance("Value of the day", Grid.font()));
}

TEST_F(StoreGrid, FitsAColumnToARowOutOfSightWhoseShorterTextIsTheWider) {
  Grid.SetTopRow(40);
  ASSERT_LT(Grid.TopRow() + Grid.VisibleRowCount(), 90);
  Grid.OnFormatCell = [](TCellCanvas& canvas, QRect&, QPoint cell, TKelmaDrawStates) {
    if (cell.y() == 95) canvas.Font.setBold(true);
  };
  QFont bold = Grid.font();
  bold.setBold(true);
  const struct {
    int row;
    QString text;
    QFont font;
  } cases[] = {{90, "WWWWW", Grid.font()}, {10, "WWWWW", Grid.font()}, {95, "MMMMMM", bold}};
  for (const auto& [row, text, font] : cases) {
    for (int id = 0; id < 100; ++id) Prices.Set(id, "NAME", id == row ? text : "iiiiiiii");

    Grid.OptimizeColumns();

    EXPECT_LE(QFontMetrics(font).horizontalAdvance(text),
              (Grid.GetActualCellBounds({2, Grid.TopRow()}) - TTavroGrid::CellPadding).width())
        << text.toStdString() << " in row " << row;
  }
}

TEST_F(StoreGrid, FitsToASampleOfTheRowsOutOfSightAndGrowsToACellThatShowsCutWhenScrolledTo) {
  for (int i = 100; i < 2000; ++i) Prices->Insert({i, i * 10, QString("N%1").arg(i)});
  const auto room = [&] { return (Grid.GetActualCellBounds({2, Grid.TopRow()}) - TTavroGrid::CellPadding).width(); };
  const int wide = QFontMetrics(Grid.font()).horizontalAdvance("WWWWWWWW");
  Grid.GrowToFit = true;

  Grid.OptimizeColumns(true);
  for (int row = Grid.TopRow(); row <= Grid.TopRow() + Grid.VisibleRowCount(); ++row) {
    EXPECT_LE(QFontMetrics(Grid.font()).horizontalAdvance(Grid.GetCellText({2, row})), room()) << row;
  }
  // A row out of sight that comes wider, as one that the sample passed over.
  Prices.Set(1001, "NAME", "WWWWWWWW");
  ASSERT_LT(room(), wide);
  Grid.SetTopRow(1001);
  ASSERT_EQ(Grid.GetCellText({2, 1001}), "WWWWWWWW");
  EXPECT_TRUE(test::WaitFor([&] { return wide <= room(); })) << room() << " of " << wide;

  // Asked for, the fit takes every row in.
  Grid.SetTopRow(0);
  Grid.Columns()[2]->SetWidth(10);
  Grid.OptimizeColumns();
  EXPECT_LE(wide, room());
}

TEST_F(StoreGrid, TooNarrowForItsColumnsKeepsThemToTheLeastThatShowsTheirTextsWholeAndGrowsThatFar) {
  Grid.SetHeaderOptions({thoVisible, thoWordWrap});
  Grid.Columns()[1]->SetCaption("Value of the day");
  Grid.GrowToFit = true;
  const QFontMetrics metrics(Grid.font());
  const auto room = [&](int col) { return (Grid.GetActualCellBounds({col, 0}) - TTavroGrid::CellPadding).width(); };
  const auto widest = [&](int col) {
    int widest = 0;
    for (int row = 0; row < Grid.RowCount(); ++row)
      widest = std::max(widest, metrics.horizontalAdvance(Grid.GetCellText({col, row})));
    return widest;
  };
  Grid.OptimizeColumns();
  const int fitted = Grid.GetDesiredWidth();

  // With room for the columns as they are fitted, they stay.
  Grid.resize(fitted + 20, Grid.height());
  EXPECT_FALSE(Grid.TightenColumns());
  EXPECT_EQ(Grid.GetDesiredWidth(), fitted);

  // Narrower, they give up the room beside their texts, and still show them and the caption's words whole.
  Grid.resize(fitted - 5, Grid.height());
  EXPECT_TRUE(Grid.TightenColumns());
  EXPECT_TRUE(Grid.Tight());
  EXPECT_LT(Grid.GetDesiredWidth(), fitted);
  for (int col = 0; col < Grid.ColCount(); ++col) EXPECT_LE(widest(col), room(col)) << col;
  EXPECT_LE(metrics.horizontalAdvance("Value"), room(1));

  // A wider text that comes grows its column just to the room that shows it.
  const QString wide = "WWWWWWWW";
  Prices.Set(Grid.RecordAt(0)->AsInteger("ID"), "NAME", wide);
  EXPECT_TRUE(test::WaitFor([&] { return metrics.horizontalAdvance(wide) <= room(2); }));
  EXPECT_LE(room(2), metrics.horizontalAdvance(wide) + 1);

  // Widened again with room for them all, the columns take back the room beside their texts, and tighten once more
  // when the grid is narrowed again.
  Grid.resize(fitted + 400, Grid.height());
  EXPECT_FALSE(Grid.Tight());
  EXPECT_FALSE(Grid.ScrollsAcross(Grid.width()));
  Grid.resize(fitted - 5, Grid.height());
  EXPECT_TRUE(Grid.TightenColumns());
}

TEST_F(StoreGrid, ShowsATextCutUnderItsCheckMarkWholeInItsHint) {
  Grid.SetOption(tgoCheckboxes, true);
  QString shown = "none";
  Grid.OnShowHint = [&](QPoint, QString& hint) { shown = hint; };
  const auto hintOf = [&](int col) {
    const QPoint point = Center(col, 0);
    QHelpEvent event(QEvent::ToolTip, point, Grid.viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(Grid.viewport(), &event);
    return shown;
  };
  // Room for the text beside the cell's padding, but not beside the check mark too.
  const QString text = Grid.GetCellText({0, 0});
  const int padding = TTavroGrid::CellPadding.left() + TTavroGrid::CellPadding.right();
  const int textWidth = Grid.TextWriter().Width(Grid.font(), text);
  Grid.Columns()[0]->SetWidth(textWidth + padding + TTavroGrid::CheckBoxSize / 2);
  Grid.Columns()[1]->SetWidth(Grid.TextWriter().Width(Grid.font(), Grid.GetCellText({1, 0})) + padding + 10);
  Grid.UpdateLayout();
  EXPECT_EQ(hintOf(0), text);
  // Beside no check mark the same room shows the text whole, and no hint repeats it.
  EXPECT_EQ(hintOf(1), "");
}

/// Writes a number as the names of its bits, as the types of firms and users read.
class NamesOfBits final : public IVynFormat {
public:
  QString Format(const TVynColumn*, const TVynRecord*, const Variant& value) override {
    return value.ToInt64() == 3 ? "Trader, Firm manager" : "Trader";
  }
  bool WritesNumbers() const override { return false; }
};

TEST_F(StoreGrid, ShowsANumberWrittenAsNamesAsWordsFromTheLeftWithRoomForSomeOfThem) {
  TestTable users("ID key int, TYPE int");
  users->Insert({1, 3});
  users->Columns().Find("TYPE")->SetFormatter(std::make_shared<NamesOfBits>());
  Grid.SetView(users.View("ID"));
  const TVynGridColumn* id = Grid.Columns()[0];
  const TVynGridColumn* type = Grid.Columns()[1];

  EXPECT_EQ(id->CellAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(type->CellAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_TRUE(users->Columns().Find("ID")->ShowsNumber());
  EXPECT_FALSE(users->Columns().Find("TYPE")->ShowsNumber());
  EXPECT_GE(type->Width() - TTavroGrid::CellPadding.left() - TTavroGrid::CellPadding.right(),
            QFontMetrics(Grid.font()).horizontalAdvance("Trader, Firm manager"));
}

TEST_F(StoreGrid, KeepsAColumnWhoseHeaderWrapsNoNarrowerThanTheWidestWordOfItsCaption) {
  const QFontMetrics metrics(Grid.font());
  const int padding = TTavroGrid::CellPadding.left() + TTavroGrid::CellPadding.right();
  const auto room = [&](const char* text) { return Grid.TextWriter().Width(Grid.font(), text) + padding; };
  const int word = room("Предложение");
  const TTavroHeaderOptions wraps{thoVisible, thoWordWrap};
  const auto lines = [&] { return (Grid.HeaderHeight() - metrics.height()) / metrics.lineSpacing() + 1; };
  struct Case {
    const char* what;
    TTavroHeaderOptions header;
    QString caption;
    int given;
    int width;
    int lines;
  };
  TVynGridColumn& column = *Grid.Columns()[2];
  for (const auto& [what, header, caption, given, width, lineCount] : std::vector<Case>{
           {"a narrow column widens to its word", wraps, "Предложение", word / 2, word, 1},
           {"a wide one keeps its width", wraps, "Предложение", word + 40, word + 40, 1},
           {"a header that doesn't wrap cuts the word", {thoVisible}, "Предложение", word / 2, word / 2, 1},
       }) {
    Grid.SetHeaderOptions(header);
    column.SetCaption(caption);
    column.SetWidth(given);
    EXPECT_EQ(column.Width(), width) << what;
    EXPECT_EQ(lines(), lineCount) << what;
  }

  // A width given before the header wraps, as a saved sheet gives it, widens when it does, and the user can't drag
  // the column narrower.
  column.SetCaption("Предложение");
  column.SetWidth(word / 2);
  Grid.SetHeaderOptions(wraps);
  EXPECT_EQ(column.Width(), word);
  Grid.SetHeaderOptions({thoVisible});
  EXPECT_EQ(column.Width(), word / 2);
  Grid.SetHeaderOptions(wraps);
  const QPoint edge(Grid.GetActualColBounds(2).right() + 1, 5);
  Drag(edge, edge - QPoint(word / 2, 0));
  EXPECT_EQ(column.Width(), word);
}

TEST_F(StoreGrid, WrapsItsHeaderToTwoLinesAtMostAndToASecondOnlyWhereTwoCaptionsNeedIt) {
  const QFontMetrics metrics(Grid.font());
  const int padding = TTavroGrid::CellPadding.left() + TTavroGrid::CellPadding.right();
  const auto room = [&](const QString& text) { return Grid.TextWriter().Width(Grid.font(), text) + padding; };
  const auto lines = [&] { return (Grid.HeaderHeight() - metrics.height()) / metrics.lineSpacing() + 1; };
  Grid.SetHeaderOptions({thoVisible, thoWordWrap});
  TVynGridColumn& first = *Grid.Columns()[1];
  TVynGridColumn& second = *Grid.Columns()[2];
  struct Case {
    const char* what;
    QString captions[2];
    int lines;
    /// The widths that the columns come to, each as that of the text that the header shows on its widest line.
    QString widths[2];
  };
  for (const auto& [what, captions, lineCount, widths] : std::vector<Case>{
           {"one caption of two words widens to a line", {"Цена", "Объём в валюте"}, 1, {"Цена", "Объём в валюте"}},
           {"two of them wrap", {"Лучший спрос", "Объём в валюте"}, 2, {"Лучший", "Объём в"}},
           {"a caption of four words takes two lines",
            {"Лучший спрос", "Объём сделки в валюте"},
            2,
            {"Лучший", "Объём сделки"}},
       }) {
    first.SetCaption(captions[0]);
    second.SetCaption(captions[1]);
    first.SetWidth(1);
    second.SetWidth(1);
    EXPECT_EQ(lines(), lineCount) << what;
    EXPECT_NEAR(first.Width(), room(widths[0]), 2) << what;
    EXPECT_NEAR(second.Width(), room(widths[1]), 2) << what;
  }
}

}  // namespace
}  // namespace salvent
