#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "platform/FormatSettings.h"
#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"
#include "store/VynData.h"
#include "store/criteria/VynFilter.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/tables/support/TablesTest.h"
#include "tests/ui/toolkit/support/Input.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/tables/dialogs/ColumnSearchDialog.h"
#include "ui/tables/dialogs/FilterDialogs.h"

namespace salvent {
namespace {

using test::Child;
using test::Click;
using test::Fill;
using test::Press;
using test::WaitFor;
using testing::Each;
using testing::ElementsAre;
using testing::SizeIs;
using testing::Truly;

class BrowseDialogs : public test::TablesTest {
protected:
  BrowseDialogs() { window = Open(Declare("Instruments", {.table = "SECURITIES", .fields = Fields})); }

  static constexpr char Fields[] = "SECCODE,SECBOARD,SHORTNAME,PREVPRICE";

  QStringList Column(const QString& name) const { return ColumnTexts(*window->Grid, name); }
  void Focus(const QString& column, int row) const {
    window->Grid->MoveFocusTo({window->Grid->Columns().Find(column)->Index(), row});
  }

  TfrBaseBrowse* window;
};

TEST_F(BrowseDialogs, TableFilterKeepsTheRowsOfItsCriteriaAndCanBeSwitchedOff) {
  const int all = window->Grid->RowCount();
  Modals.Drive([](TForm& dialog) {
    Child<QComboBox>(&dialog, "CriterionSECBOARD.Relation")->setCurrentText("=");
    Fill(&dialog, "CriterionSECBOARD.Value", "CNGD");
    Fill(&dialog, "CriterionSHORTNAME.Value", "USDRUB_T");
    Child<QComboBox>(&dialog, "CriterionSHORTNAME.Relation")->setCurrentText("contains");
    test::Picture(&dialog, "table-filter");
    Press(&dialog, "Return");
  });

  window->ShowTableFilter();

  TVynFilter& filter = window->GetBrowseContext()->GetFilter();
  EXPECT_TRUE(filter.Active());
  EXPECT_THAT(Column("SECBOARD"), Each(QString("CNGD")));
  EXPECT_THAT(Column("SHORTNAME"), Each(Truly([](const QString& name) { return name.contains("USDRUB_T"); })));
  ASSERT_THAT(Column("SECBOARD"), SizeIs(1));
  filter.SetActive(false);
  EXPECT_EQ(window->Grid->RowCount(), all);
}

TEST_F(BrowseDialogs, FilterReadsNumbersAsTheUserWritesThemAndRefusesWhatIsNone) {
  TVynTable& securities = *Session.Store.Tables().GetTable("SECURITIES");
  TVynParams params;
  params.Add("PREVPRICE", "1 092,5").SetRelation(prGE);
  params.Add("SECCODE", "USD");
  QString error;

  ASSERT_TRUE(NormalizeCriteria(securities, params, error));
  EXPECT_EQ(params.Get("PREVPRICE"), Variant(1092.5));
  EXPECT_EQ(params.Get("SECCODE"), Variant("USD"));

  params.Put("PREVPRICE", "cheap");
  EXPECT_FALSE(NormalizeCriteria(securities, params, error));
  EXPECT_EQ(error, "The value of \"Previous\" doesn't suit the column:\r\"cheap\" is not a number");
  // Nothing that the user wrote otherwise becomes a number that the user didn't write.
  for (const char* typed : {"1e3", "nan", "inf", "1 2", "1 23,5", "12\t345", "0x10", "-", "."}) {
    params.Put("PREVPRICE", typed);
    EXPECT_FALSE(NormalizeCriteria(securities, params, error)) << typed;
  }
}

TEST_F(BrowseDialogs, FilterReadsANumberAsTheTablesShowItInTheTerminalsLanguage) {
  TVynTable& securities = *Session.Store.Tables().GetTable("SECURITIES");
  const TFormatSettings before = FormatSettings();
  const auto restore = qScopeGuard([&] { FormatSettings() = before; });
  const struct {
    const char* language;
    QString typed;
    double number;
  } cases[] = {
      {"en-US", "1,092.5", 1092.5},
      {"en-US", "1,234,567", 1234567},
      {"en-US", "1092,5", 1092.5},
      {"ru-RU", QStringLiteral("1\u00A0092,5"), 1092.5},
      {"ru-RU", "1 092.5", 1092.5},
      {"ru-RU", "1092,5", 1092.5},
      {"en-US", QStringLiteral("1\u00A0092,5"), 1092.5},
      {"ru-RU", " 1092,5\n", 1092.5},
  };
  for (const auto& [language, typed, number] : cases) {
    SetFormatLanguage(language);
    TVynParams params;
    params.Add("PREVPRICE", typed).SetRelation(prGE);
    QString error;
    ASSERT_TRUE(NormalizeCriteria(securities, params, error)) << language << ' ' << typed.toStdString();
    EXPECT_EQ(params.Get("PREVPRICE"), Variant(number)) << language << ' ' << typed.toStdString();
  }
}

TEST_F(BrowseDialogs, ColumnFilterOffersTheValuesOfTheColumnToTick) {
  Focus("SECBOARD", 0);
  QStringList offered;
  Modals.Drive([&](TForm& dialog) {
    auto* values = Child<QListWidget>(&dialog, "Values");
    for (int row = 0; row < values->count(); ++row) offered.append(values->item(row)->text());
    values->findItems("SDBP", Qt::MatchExactly).front()->setCheckState(Qt::Checked);
    values->findItems("CNGD", Qt::MatchExactly).front()->setCheckState(Qt::Checked);
    test::Picture(&dialog, "column-filter");
    Press(&dialog, "Return");
  });

  window->ShowFieldFilter(window->GetFocused());

  EXPECT_THAT(offered, ElementsAre("CNGD", "DVNQ", "OTCF", "OTCT", "SDBP", "TRAN"));
  QStringList boards = Column("SECBOARD");
  boards.removeDuplicates();
  EXPECT_THAT(boards, ElementsAre("CNGD", "SDBP"));
}

TEST_F(BrowseDialogs, NamedFiltersAreKeptForTheTable) {
  TVynFilter filter;
  filter.Params().Add("SECBOARD", "SDBP");
  Modals.Drive([](TForm& presets) {
    Fill(&presets, "Preset", "Swaps board");
    Press(&presets, "Return");
  });
  ASSERT_TRUE(TFilterPresets::Save(window, "SECURITIES", filter));
  EXPECT_THAT(Settings().Filters().Enum("SECURITIES"), ElementsAre("Swaps board"));

  Modals.Drive([this](TForm& dialog) {
    Modals.Drive([](TForm& presets) { Press(&presets, "Return"); });
    Click(&dialog, "btnLoad");
    EXPECT_EQ(test::TextOf(&dialog, "CriterionSECBOARD.Value"), "SDBP");
    Click(&dialog, "Ok");
  });
  window->ShowTableFilter();

  EXPECT_THAT(Column("SECBOARD"), Each(QString("SDBP")));
}

TEST_F(BrowseDialogs, NamedFiltersAndTemplatesAreOfferedInRussian) {
  const ScopedLanguage russian("Russian");
  QStringList shown;
  const auto look = [&](TForm& presets) {
    shown << presets.Caption() + ": " + test::VisibleTexts(&presets).join(", ");
    test::Picture(&presets, "presets-" + QString::number(shown.size()));
    Press(&presets, "Escape");
  };
  TVynFilter filter;
  Modals.Drive(look);
  TFilterPresets::Save(window, "SECURITIES", filter);
  Modals.Drive(look);
  TFilterPresets::Load(window, "SECURITIES", filter);
  Modals.Drive([&](TForm& dialog) {
    Modals.Drive(look);
    Click(&dialog, "btnSaveTemplate");
    Press(&dialog, "Escape");
  });
  window->ShowSetup();

  EXPECT_THAT(shown, ElementsAre("Сохранение фильтра: Название фильтра:, Сохранённые фильтры:",
                                 "Загрузка фильтра: Сохранённые фильтры:",
                                 "Сохранение шаблона: Название шаблона:, Сохранённые шаблоны:"));
}

// A condition that reads as words reads in the terminal's language; the signs stay as they are.
TEST_F(BrowseDialogs, TheConditionsOfATableFilterReadInRussian) {
  const ScopedLanguage russian("Russian");
  QStringList relations;
  Modals.Drive([&](TForm& dialog) {
    const auto* relation = Child<QComboBox>(&dialog, "CriterionSHORTNAME.Relation");
    for (int item = 0; item < relation->count(); ++item) relations << relation->itemText(item);
    Press(&dialog, "Escape");
  });
  window->ShowTableFilter();

  EXPECT_THAT(relations, ElementsAre("(любое)", "=", "<>", ">", ">=", "<", "<=", "содержит", "не содержит", "между",
                                     "пусто", "не пусто"));
}

TEST_F(BrowseDialogs, ColumnSearchFindsTheNextRowAndGoesRoundToTheTop) {
  TVynGrid& grid = *window->Grid;
  const int column = grid.Columns().Find("SECCODE")->Index();
  const QStringList codes = Column("SECCODE");
  std::vector<int> rows;
  for (int row = 0; row < codes.size(); ++row) {
    if (codes[row] == "USDRUB_TOM") rows.push_back(row);
  }
  ASSERT_THAT(rows, SizeIs(5));

  EXPECT_EQ(TdlgColumnSearch::FindRow(grid, column, 0, "usdrub_tom", false), rows[0]);
  EXPECT_EQ(TdlgColumnSearch::FindRow(grid, column, rows[0] + 1, "usdrub_tom", false), rows[1]);
  EXPECT_EQ(TdlgColumnSearch::FindRow(grid, column, rows.back() + 1, "usdrub_tom", false), rows[0]);
  EXPECT_EQ(TdlgColumnSearch::FindRow(grid, column, 0, "RUB_TOM", false), -1);
  EXPECT_EQ(TdlgColumnSearch::FindRow(grid, column, 0, " USDRUB_TOM\n", false), rows[0]);
  EXPECT_EQ(TdlgColumnSearch::FindRow(grid, column, 0, " \n", true), -1);
  EXPECT_EQ(codes[TdlgColumnSearch::FindRow(grid, column, 0, "RUB_TOM", true)].right(7), "RUB_TOM");

  Focus("SECCODE", 0);
  Modals.Drive([](TForm& dialog) {
    Fill(&dialog, "edText", "USDRUB_TOM");
    test::Picture(&dialog, "column-search");
    Press(&dialog, "Return");
    Press(&dialog, "Escape");
  });
  window->ColumnSearch();
  EXPECT_EQ(window->GetFocused().y(), rows[0]);
}

TEST_F(BrowseDialogs, ColumnSearchInAColumnOfNumbersLooksForTheDigitsHoweverTheyAreGrouped) {
  TVynGrid& grid = *Open(Declare("Lots", {.table = "SECURITIES", .fields = "SECCODE,LOTSIZE"}))->Grid;
  const int column = grid.Columns().Find("LOTSIZE")->Index();
  const TFormatSettings before = FormatSettings();
  const auto restore = qScopeGuard([&] { FormatSettings() = before; });
  for (const char* language : {"en-US", "ru-RU"}) {
    SetFormatLanguage(language);
    const QStringList lots = ColumnTexts(grid, "LOTSIZE");
    const auto found = [&](const QString& text) {
      const int row = TdlgColumnSearch::FindRow(grid, column, 0, text, false);
      return row < 0 ? QString() : lots[row];
    };
    const QString thousand = language == QString("en-US") ? "1,000" : "1\u00A0000";
    // As typed, with a plain blank, and as pasted from the table.
    for (const QString& typed : {QString("1000"), QString("1 000"), thousand}) {
      EXPECT_EQ(found(typed), thousand) << language << ' ' << typed.toStdString();
    }
  }
}

TEST_F(BrowseDialogs, SetupChangesTheColumnsTheirTitlesAndTheLook) {
  Modals.Drive([](TForm& dialog) {
    auto* columns = Child<QListWidget>(&dialog, "Columns");
    columns->findItems("Board code", Qt::MatchExactly).front()->setCheckState(Qt::Unchecked);
    columns->setCurrentRow(3);
    Click(&dialog, "btnUp");
    Fill(&dialog, "edTitle", "Yesterday");
    Click(&dialog, "cbCheckMarks");
    test::Picture(&dialog, "setup-columns");
    Child<QTabWidget>(&dialog, "Pages")->setCurrentIndex(1);
    test::Picture(&dialog, "setup-style");
    Press(&dialog, "Return");
  });

  window->ShowSetup();

  TVynGrid& grid = *window->Grid;
  QStringList shown;
  for (const TVynGridColumn* column : grid.Columns().Items()) {
    if (column->Visible()) shown.append(column->ActualCaption());
  }
  EXPECT_THAT(shown, ElementsAre("Instrument", "Yesterday", "Name"));
  EXPECT_TRUE(grid.Options().Has(tgoCheckboxes));
}

TEST_F(BrowseDialogs, NamedTemplatesKeepTheShapeOfTheWindow) {
  // A default without a name, as a file edited by hand may hold, gives way to the new one.
  Settings().Templates().Find("Table", "Instruments", "Old", true, true).SetAttr("Name", "");
  Modals.Drive([this](TForm& dialog) {
    Child<QListWidget>(&dialog, "Columns")->item(2)->setCheckState(Qt::Unchecked);
    Modals.Drive([](TForm& presets) {
      Fill(&presets, "Preset", "Short");
      Click(&presets, "AsDefault");
      test::Picture(&presets, "template-save");
      Press(&presets, "Return");
    });
    Click(&dialog, "btnSaveTemplate");
    Click(&dialog, "Ok");
  });
  window->ShowSetup();
  EXPECT_THAT(Settings().Templates().Enum("Table", "Instruments"), ElementsAre("Short"));
  EXPECT_EQ(Settings().Templates().Find("Table", "Instruments", {}, true, false).GetAttr("Name"), "Short");

  window->Grid->Columns().Find("SHORTNAME")->SetVisible(true);
  Modals.Drive([this](TForm& dialog) {
    Modals.Drive([](TForm& presets) { Press(&presets, "Return"); });
    Click(&dialog, "btnLoadTemplate");
    EXPECT_EQ(Child<QListWidget>(&dialog, "Columns")->item(2)->checkState(), Qt::Unchecked);
    Click(&dialog, "Ok");
  });
  window->ShowSetup();

  EXPECT_FALSE(window->Grid->Columns().Find("SHORTNAME")->Visible());
}

TEST_F(BrowseDialogs, ExportsTheShownColumnsUnderTheirTitles) {
  window->Grid->Columns().Find("SHORTNAME")->SetVisible(false);
  const QTemporaryDir folder;
  const QString fileName = folder.filePath("instruments.csv");

  window->ExportTo(fileName);

  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_THAT(lines, SizeIs(window->Grid->RowCount() + 1));
  EXPECT_TRUE(lines[0].startsWith("Instrument")) << lines[0].toStdString();
  EXPECT_FALSE(lines[0].contains("Name")) << lines[0].toStdString();
}

}  // namespace
}  // namespace salvent
